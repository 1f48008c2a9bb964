// A title of the window's menu bar as assistive technology reads it: by its
// menu's accessible name. Qt reads the title's own text, whose blanks place
// it on the bar and whose final "&" keeps Qt from giving it an accelerator;
// speech then says the blanks and the "&" ("アンド"). The bar itself draws the
// texts as designed.
#pragma once

class QAccessibleInterface;
class QAction;
class QMenuBar;

namespace affine {

// For action, a title on bar that opens a menu.
QAccessibleInterface* NewMenuTitleAccessible(QMenuBar* bar, QAction* action);

} // namespace affine
