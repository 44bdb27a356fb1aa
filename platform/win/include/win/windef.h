// Base types, handles and macros of the Win32 subset the clients are written
// against. Sizes follow 32-bit Windows where records depend on them (DWORD and
// LONG are 32 bits); pointer-sized types follow the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using __int64 = std::int64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;
using HRESULT = LONG;
using MMRESULT = UINT;

using CHAR = char;
using WCHAR = wchar_t;
using TCHAR = char;  // strings are UTF-8 inside the program
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPWORD = WORD*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef CONST
#define CONST const
#endif
#define CALLBACK
#define WINAPI
#define APIENTRY
#define _T(x) x
#define TEXT(x) x

// Opaque handles: distinct pointer types, as with STRICT. HGDIOBJ and HANDLE
// take any of them.
#define TC_DECLARE_HANDLE(name) \
  struct name##__;              \
  using name = name##__*
// HWND becomes a pointer to a struct that has no definition here, so passing an HDC where an HWND
// is wanted does not compile. Each converts to HGDIOBJ or HANDLE by itself, but the way back needs
// a cast, as with the result of SelectObject.
TC_DECLARE_HANDLE(HWND);
TC_DECLARE_HANDLE(HDC);
TC_DECLARE_HANDLE(HBITMAP);
TC_DECLARE_HANDLE(HBRUSH);
TC_DECLARE_HANDLE(HPEN);
TC_DECLARE_HANDLE(HFONT);
TC_DECLARE_HANDLE(HRGN);
TC_DECLARE_HANDLE(HPALETTE);
TC_DECLARE_HANDLE(HICON);
TC_DECLARE_HANDLE(HMENU);
TC_DECLARE_HANDLE(HINSTANCE);
TC_DECLARE_HANDLE(HRSRC);
TC_DECLARE_HANDLE(HDWP);
TC_DECLARE_HANDLE(HIMAGELIST);
#undef TC_DECLARE_HANDLE
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using HANDLE = void*;
using HGLOBAL = void*;

// All bits set, so it is not null and a test for null does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// By the Win32 convention right and bottom lie just outside the rectangle, so the width is right -
// left with no 1 added.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
struct POINTS {
  SHORT x;
  SHORT y;
};

// Red sits in the low byte, the reverse of a Surface pixel: RGB(255, 128, 0) is 0x000080FF, while
// its pixel is 0xFFFF8000. Convert with gdi::PixelFromColorref instead of storing one as the
// other. Each part is masked, not clamped, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 only, also where the host's pointers are 64 bits wide. The result is
// unsigned: a packed -1 reads as 65535, which is why coordinates go through GET_X_LPARAM and
// GET_Y_LPARAM.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr DWORD MAKELONG(std::uintptr_t lo, std::uintptr_t hi) {
  return static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
constexpr WORD MAKEWORD(std::uintptr_t lo, std::uintptr_t hi) {
  return static_cast<WORD>((lo & 0xFF) | ((hi & 0xFF) << 8));
}
constexpr WPARAM MAKEWPARAM(std::uintptr_t lo, std::uintptr_t hi) { return MAKELONG(lo, hi); }
// The step through int32_t extends the sign on a 64-bit host: (5, -1) packs to 0xFFFF0005 and
// becomes -65531, as on 32-bit Windows. MAKEWPARAM fills the upper bits with zeros instead.
constexpr LPARAM MAKELPARAM(std::uintptr_t lo, std::uintptr_t hi) {
  return static_cast<LPARAM>(static_cast<std::int32_t>(MAKELONG(lo, hi)));
}
// Signed coordinates packed in an LPARAM (mouse messages).
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lp))); }

// The two ranges must not overlap, as for memcpy; MoveMemory allows it.
#define CopyMemory(d, s, n) std::memcpy((d), (s), (n))
#define ZeroMemory(d, n) std::memset((d), 0, (n))
// The length comes before the value here, the other way round from memset.
#define FillMemory(d, n, v) std::memset((d), (v), (n))
#define MoveMemory(d, s, n) std::memmove((d), (s), (n))
// Counts bytes including the closing zero, so a UTF-8 path has room for 259, and a common Chinese
// character takes three of them.
#define MAX_PATH 260

// Messages the toolkit defines are in winuser.h; WM_USER is needed by every
// client's message numbers.
constexpr UINT WM_USER = 0x0400;
