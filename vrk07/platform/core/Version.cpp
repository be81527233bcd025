/*
 * Fills the caller's structure with fixed version numbers and a platform id kept in one
 * process-wide variable, which SetReportedPlatformId changes.
 */
#include <vrk07/platform/core/Version.h>

#include <cstring>

namespace {
DWORD g_dwPlatformId = VER_PLATFORM_WIN32_NT;
}

BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation)
{
    // A larger size is accepted too; the size field itself is left as the caller set it.
    if (lpVersionInformation == nullptr ||
        lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA))
        return FALSE;
    lpVersionInformation->dwMajorVersion = 6;
    lpVersionInformation->dwMinorVersion = 2;
    lpVersionInformation->dwBuildNumber = 9200;
    lpVersionInformation->dwPlatformId = g_dwPlatformId;
    std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
    return TRUE;
}

namespace vrk::core {

DWORD SetReportedPlatformId(DWORD dwPlatformId)
{
    const DWORD previous = g_dwPlatformId;
    g_dwPlatformId = dwPlatformId;
    return previous;
}

} // namespace vrk::core
