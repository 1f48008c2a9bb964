// The window and the dialog as assistive technology sees them: every control
// named (buttons keep the names their captions give), descriptions where a
// caption says too little, the two planes as images whose description says
// in words what is drawn on them, and the read-outs' descriptions kept in
// step with the work so that a screen reader hears the matrix change.
// Nothing here changes what the window shows; while no assistive technology
// is active the read-outs are left alone and nothing is computed.
#pragma once

namespace affine {

class TFormAffine;
class TFormInquire;

// Before any control is made. With a screen reader running Qt makes a
// control's accessible interface as soon as the control shows anything,
// once, from the factories installed then.
void PrepareAccessibility();

// Once, when the window's controls have been made.
void DescribeWindow(TFormAffine& f);
// After anything that may have changed the work: the strips' and the
// formula's descriptions follow it, and a plane whose description changed
// says so. Returns at once while accessibility is off or a stroke is in
// progress (its end follows it once).
void FollowWork(TFormAffine& f);

// Once, when the dialog's controls have been made.
void DescribeDialog(TFormInquire& d);
// Each time the dialog shows a mode: its fields named by the prompt's labels.
void DescribeDialogMode(TFormInquire& d);

} // namespace affine
