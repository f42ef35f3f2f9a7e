#pragma once

// What the permission bits mean for the user running the tests.

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace privileges {

// Root may mount a small file system, and no permission bit stops it.
inline bool running_as_root() {
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

// Whether taking away read or write permission makes a file or folder unusable: not for
// root, and not for Windows folders, which have no such bit.
inline bool permission_bits_apply() {
#ifdef Q_OS_UNIX
    return !running_as_root();
#else
    return false;
#endif
}

// Wine, which runs these tests on Linux, lacks a few of Windows' refusals; only Wine's
// ntdll has wine_get_version.
inline bool running_under_wine() {
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

} // namespace privileges
