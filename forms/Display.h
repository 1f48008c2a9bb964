// Opening the display. Qt ends a program whose platform plugin is missing or
// cannot reach its display with a fatal message that advises reinstalling,
// and abort (exit status 134); this says in one line what is wrong and how
// to start the program, and ends it with status 1.
#pragma once

namespace affine {

// Before the application exists, when neither -platform nor QT_QPA_PLATFORM
// asks for a platform: X11 when DISPLAY is set or -display gives one,
// XWayland included (Qt would otherwise take Wayland in a Wayland session
// once its plugin is installed), Wayland when only WAYLAND_DISPLAY is set.
// False, after printing the line, when there is no display at all. Where
// there is no such choice (Windows) it leaves the platform to Qt.
bool ChoosePlatform(bool platformAsked, bool x11DisplayGiven);

// Lives while the application is made. Meanwhile Qt's fatal message about
// its platform plugin becomes the one line and exit status 1, and Qt's other
// messages are held back, since with that failure they would only repeat it;
// Opened() passes them on and ends the guard.
class TDisplayGuard {
public:
    TDisplayGuard();
    ~TDisplayGuard();
    TDisplayGuard(const TDisplayGuard&) = delete;
    TDisplayGuard& operator=(const TDisplayGuard&) = delete;

    void Opened();
};

} // namespace affine
