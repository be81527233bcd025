// GetVersionExA: the operating system's version information as the classic interface gives it.
// This platform reports itself as an NT-family system (platform id 2), which has no 16-bit
// limit on graphics coordinates. Tests may report another platform id.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

struct OSVERSIONINFOA
{
    DWORD dwOSVersionInfoSize; // set by the caller to sizeof(OSVERSIONINFOA)
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
typedef OSVERSIONINFOA* LPOSVERSIONINFO;

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1; // the family with 16-bit graphics coordinates
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// FALSE (and nothing written) when the pointer is null or dwOSVersionInfoSize is too small.
VRK07_API BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
inline BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation)
{
    return GetVersionExA(lpVersionInformation);
}

namespace vrk::core {

// Test hook: the platform id GetVersionExA reports from now on (VER_PLATFORM_WIN32_NT by
// default); returns the previous one.
VRK07_API DWORD SetReportedPlatformId(DWORD dwPlatformId);

} // namespace vrk::core
