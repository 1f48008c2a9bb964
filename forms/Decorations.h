// What the window and the dialog carry beyond their design: the picture
// commands' keys, and what assistive technology reads of them. StartUp puts
// them on here, and neither form includes them: the decorations know the
// forms, the forms know nothing of them but the hooks they call.
#pragma once

namespace affine {

class TFormAffine;
class TFormInquire;

// Once, when the window's controls have been made, before its FormCreate.
void DecorateWindow(TFormAffine& f);
// Once, when the dialog has been created; its controls come later.
void DecorateDialog(TFormInquire& d);

} // namespace affine
