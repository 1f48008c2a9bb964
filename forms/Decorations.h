// What the window and the dialog carry beyond their design: the picture
// and lesson commands' keys, the ファイル and 編集 menus that hold them, and
// what assistive technology reads of them. StartUp puts
// them on once both forms exist; neither form includes them. The decorations
// know the forms, the forms know nothing of them but the hooks they call.
#pragma once

namespace affine {

class TFormAffine;
class TFormInquire;

// After the window's FormCreate, once the dialog exists (its controls come later).
void Decorate(TFormAffine& Window, TFormInquire& Dialog);

} // namespace affine
