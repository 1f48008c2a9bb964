// Nothing is lost on quit, and quitting asks nothing: the work at the end
// of a run is written to the user's state folder (figure/RecentLessons.h),
// whole or not at all, replacing the last one, with the file it came from;
// 最近開いた授業 then offers it first as 前回終了時の作業. Written when the
// event loop ends (the window closed, 終了, the desktop's close command),
// when the session manager asks for the program's data (logging out) and on
// SIGTERM, which ends the event loop. A crash writes nothing: no signal of
// a fault is caught.
#pragma once

class QApplication;

namespace affine {

class TFormAffine;

// Connects the application's end and the session's to WriteWorkAtQuit.
void KeepWorkAtQuit(QApplication& App, TFormAffine& Window);
// Writes the work, unless the run changed nothing of it (then the last
// one kept stays). Throws nothing: a state folder that cannot be written
// is told on stderr, and the program ends all the same.
void WriteWorkAtQuit(TFormAffine& Window);
// SIGTERM ends the event loop as closing the window does, from the event
// loop (the signal only writes a byte to a pipe the loop watches). Once,
// by the main block; nothing where the system has no such signals.
void QuitOnTerminate(QApplication& App);

// 前回終了時の作業 in 最近開いた授業: the kept work, undoable as an opened
// lesson, with the file it came from as the window's file while that file
// is still there. A kept work that cannot be read gets the lesson file's
// usual message.
void OpenLastWorkClick(TFormAffine& Window);

} // namespace affine
