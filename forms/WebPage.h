// The program in a browser page (built for WebAssembly only): the window at
// its designed size in the page's canvas, scaled down as --scale does when
// the page has less room, and the page's title following the window's. The
// page itself (web/index.html) fetches the files, hands over the room and
// keeps the state folder.
#pragma once

class QWidget;

namespace affine {

class TFormAffine;

// Before the application exists, when no --scale was given: QT_SCALE_FACTOR
// for the largest quarter step up to 1 at which the window fits the room the
// page offers (as StartUp's advice on the desktop counts it). A scale below 1,
// given or chosen, is told to the page, which shrinks the window's picture.
void FitWindowToPage();

// Shows the window filling the canvas, the canvas made as large as the
// window at its scale: a browser window has no title bar of its own to
// draw, and maximised Qt would draw one and cut the window's bottom by it.
// The page's title follows the window's, and the page's root element names
// the window that has the keys (data-focus-window).
void ShowInPage(QWidget& Window);

// A tab closed or reloaded ends the program without its event loop ending:
// the work is kept as at the end of a desktop run (forms/WorkAtQuit.h),
// in the state folder the page keeps in the browser's storage, a moment
// after each change and when the page is hidden (affinep_keep_work), so
// that 最近開いた授業 offers it again as 前回終了時の作業 on the next visit.
void KeepWorkInPage(TFormAffine& Window);

} // namespace affine
