#include "forms/Notice.h"

#include <QString>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace affine {

void Notice(const QString& Line)
{
#ifdef _WIN32
    // A program started from Explorer or a shortcut has no stderr, and the
    // line would reach nobody: there it is a message box, which needs no
    // application and so also serves before Qt is up.
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) {
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(Line.utf16()), L"affinep",
                    MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
#endif
    std::fputs((u"affinep: "_s + Line + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace affine
