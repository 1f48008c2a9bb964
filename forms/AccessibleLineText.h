// A one-line edit box as assistive technology reads it, with its text
// attributes reported as one run over the whole text. Qt 6.4 reports a run
// of no length at every offset, and Orca 43, which reads a box run by run,
// then drops its last character: "30" is read "3", "1.732" "1.73". Otherwise
// the box reads as Qt's own: its text, caret, selection, words, and, when it
// is not read-only, editing.
#pragma once

class QAccessibleInterface;
class QLineEdit;

namespace affine {

QAccessibleInterface* NewLineTextAccessible(QLineEdit* box);

} // namespace affine
