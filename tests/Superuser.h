// Whether the tests run as the superuser, who reads every file and writes
// into read-only folders, so that those faults cannot be made by permissions.
// Windows has no such user, nor permissions that QFile can take away.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

inline bool RunAsSuperuser()
{
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}
