// The handful of Windows types, constants and structures the game code is
// written against. Values are ours; the game only compares them with each
// other, so nothing outside the program depends on their numbers except the
// virtual-key codes, which text fields use as latch slots.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = int;
using SHORT = std::int16_t;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct HostWindow;
struct HostInstance;
struct HostDeviceContext;
struct HostGdiObject;
using HWND = HostWindow*;
using HINSTANCE = HostInstance*;
using HDC = HostDeviceContext*;
using HGDIOBJ = HostGdiObject*;
using HBITMAP = HostGdiObject*;
using HFONT = HostGdiObject*;
using HBRUSH = HostGdiObject*;
using HICON = HostGdiObject*;
using HCURSOR = HostGdiObject*;
using HMENU = void*;
using HANDLE = void*;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT {
  LONG x;
  LONG y;
};

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
