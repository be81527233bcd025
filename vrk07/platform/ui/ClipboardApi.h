// The classic clipboard calls over the window system's clipboard (vrk::ui::Clipboard:
// in-process headless, the desktop's clipboard on a live screen), with CF_TEXT, and the
// movable memory blocks they trade in (GlobalAlloc, GlobalLock, GlobalUnlock, GlobalFree).
//
// As classic: the clipboard is opened by one window at a time; SetClipboardData takes over
// the block (the caller must not free it), GetClipboardData lends one that stays the
// clipboard's; every call but OpenClipboard fails while the clipboard is not open.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

typedef HANDLE HGLOBAL;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

// A block of dwBytes (null when it cannot be had); GlobalFree returns null on success.
VRK07_API HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
VRK07_API LPVOID GlobalLock(HGLOBAL hMem);
VRK07_API BOOL GlobalUnlock(HGLOBAL hMem);
VRK07_API size_t GlobalSize(HGLOBAL hMem);
VRK07_API HGLOBAL GlobalFree(HGLOBAL hMem);

VRK07_API BOOL OpenClipboard(HWND hWndNewOwner);
VRK07_API BOOL CloseClipboard();
VRK07_API BOOL EmptyClipboard();
VRK07_API HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
VRK07_API HANDLE GetClipboardData(UINT uFormat);
VRK07_API BOOL IsClipboardFormatAvailable(UINT format);
VRK07_API HWND GetOpenClipboardWindow();
