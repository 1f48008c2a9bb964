// Keys while a screen reader runs. Qt's AT-SPI bridge holds every key until
// the screen reader says whether it took it, and after 100 ms without an
// answer delivers it anyway (QSpiApplication::keyEventError NoReply): a key
// meant for Orca then also acts in the program. Orca's desktop keys are the
// keypad's Enter, -, +, *, / and, with NumLock off, its other keys; these
// never act in the program while assistive technology is active, so a
// leaked keypad Enter cannot press 終了 or 消去, nor a leaked minus type "-".
// The keypad's digits and point, with NumLock on, stay the student's.
//
// The bridge also delivers an Alt+letter's Alt late, after the letter's
// command ran: the menu bar would take it for Alt pressed alone and take
// the focus, and the next arrow or Enter would act in a menu. That Alt, and
// its release, never reach the window; Alt pressed alone still enters the
// menu bar, and Alt+F still opens ファイル.
#pragma once

class QMainWindow;

namespace affine {

// Once, for the main window: its menu bar is the one a late Alt would enter.
void GuardScreenReaderKeys(QMainWindow& window);

} // namespace affine
