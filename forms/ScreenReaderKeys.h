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
// command ran: the menu bar then takes it for Alt pressed alone and takes
// the focus, and the next arrow or Enter acts in a menu. A menu bar
// entered so is left again at once.
#pragma once

class QMainWindow;

namespace affine {

// Once, for the window whose menu bar is watched.
void GuardScreenReaderKeys(QMainWindow& window);

} // namespace affine
