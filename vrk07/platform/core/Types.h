// Basic value types of the classic Windows interface, with the classic widths on Linux.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int INT;
typedef int32_t LONG; // classic 32-bit LONG, whatever the width of long here
typedef uint32_t ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef UINT* PUINT;
typedef void* LPVOID;
typedef const void* LPCVOID;

typedef char TCHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;

// Text is narrow (UTF-8) everywhere, so the classic text-literal macros
// leave their argument as it is.
#ifndef _T
#define _T(x) x
#endif
#ifndef TEXT
#define TEXT(x) x
#endif
#ifndef _TEXT
#define _TEXT(x) x
#endif

typedef DWORD COLORREF;
typedef DWORD* LPCOLORREF;

// Opaque iteration handle of the list collections.
struct __POSITION
{
};
typedef __POSITION* POSITION;

// Distinct handle types, so a pen cannot be passed where a window is expected.
// HGDIOBJ and HANDLE stay untyped as in the classic strict headers, so every
// GDI handle converts to them implicitly (SelectObject, DeleteObject).
typedef void* HANDLE;
typedef void* HGDIOBJ;
#define VRK07_DECLARE_HANDLE(name)                                                                 \
    struct name##__                                                                                \
    {                                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name
VRK07_DECLARE_HANDLE(HWND);
VRK07_DECLARE_HANDLE(HDC);
VRK07_DECLARE_HANDLE(HPEN);
VRK07_DECLARE_HANDLE(HBRUSH);
VRK07_DECLARE_HANDLE(HFONT);
VRK07_DECLARE_HANDLE(HBITMAP);
VRK07_DECLARE_HANDLE(HRGN);
VRK07_DECLARE_HANDLE(HPALETTE);
VRK07_DECLARE_HANDLE(HINSTANCE);
VRK07_DECLARE_HANDLE(HMENU);
VRK07_DECLARE_HANDLE(HICON);
VRK07_DECLARE_HANDLE(HACCEL);
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;

constexpr WORD LOWORD(DWORD_PTR l)
{
    return static_cast<WORD>(l & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR l)
{
    return static_cast<WORD>((l >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(DWORD_PTR w)
{
    return static_cast<BYTE>(w & 0xFF);
}
constexpr BYTE HIBYTE(DWORD_PTR w)
{
    return static_cast<BYTE>((w >> 8) & 0xFF);
}
constexpr WORD MAKEWORD(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<WORD>((lo & 0xFF) | ((hi & 0xFF) << 8));
}
constexpr LONG MAKELONG(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<LONG>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr LPARAM MAKELPARAM(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr LRESULT MAKELRESULT(DWORD_PTR lo, DWORD_PTR hi)
{
    return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(lo, hi)));
}

// Colours are 0x00BBGGRR.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((static_cast<DWORD>(r) & 0xFF) |
                                 ((static_cast<DWORD>(g) & 0xFF) << 8) |
                                 ((static_cast<DWORD>(b) & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF rgb)
{
    return static_cast<BYTE>(rgb & 0xFF);
}
constexpr BYTE GetGValue(COLORREF rgb)
{
    return static_cast<BYTE>((rgb >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF rgb)
{
    return static_cast<BYTE>((rgb >> 16) & 0xFF);
}

// The classic diagnostic and calling-convention macros, so that classic code compiles as it is.
// The library itself checks its arguments instead of asserting, and nothing here stops a
// program: ASSERT and ASSERT_VALID compile their argument without evaluating it, VERIFY
// evaluates it (its side effects are the point), TRACE type-checks nothing and prints nothing.
// Each is defined only when the program has not defined it already.
#ifndef ASSERT
#define ASSERT(f) (static_cast<void>(sizeof(!(f))))
#endif
#ifndef VERIFY
#define VERIFY(f) (static_cast<void>(f))
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(pOb) (static_cast<void>(sizeof(pOb)))
#endif
#ifndef ASSERT_KINDOF
#define ASSERT_KINDOF(class_name, pOb) (static_cast<void>(sizeof(pOb)))
#endif

namespace vrk::core {
// Takes TRACE's arguments so that variables used only in a trace stay used.
template <class... Args> inline void IgnoreTrace(const Args&...) {}
} // namespace vrk::core

#ifndef TRACE
#define TRACE(...) (::vrk::core::IgnoreTrace(__VA_ARGS__))
#define TRACE0(sz) TRACE(sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#endif

#ifndef DEBUG_NEW
#define DEBUG_NEW new
#endif

// Calling conventions and export markers mean nothing on this platform.
#ifndef AFX_EXT_CLASS
#define AFX_EXT_CLASS
#endif
#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef PASCAL
#define PASCAL
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
