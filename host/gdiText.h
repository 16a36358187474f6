// GDI text as the game uses it: fonts made from a LOGFONT, text drawn into a
// surface's device context, character widths, and the few device-context
// state calls that font scaling goes through.
//
// Fonts are the best installed match for the asked face, rasterised without
// anti-aliasing: every stroke pixel is the text colour, nothing in between.
#pragma once

#include "host/winTypes.h"

constexpr int LF_FACESIZE = 32;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

struct LOGFONTA {
  LONG lfHeight;  // < 0: character (em) height in pixels; > 0: cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

struct ABC {
  int abcA;   // from the pen to the left of the glyph's ink
  UINT abcB;  // width of the ink
  int abcC;   // from the right of the ink to the next pen position
};

struct XFORM {
  float eM11;
  float eM12;
  float eM21;
  float eM22;
  float eDx;
  float eDy;
};

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Graphics modes and world-transform changes.
constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;
constexpr DWORD MWT_IDENTITY = 1;

// Device capabilities.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

HFONT CreateFontIndirectA(const LOGFONTA* logFont);

// Draws `count` characters with the top of the character cell at (x, y).
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
// Widths of the characters first..last of the selected font; A + B + C is
// each character's advance in whole pixels, as TextOutA moves the pen.
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths);

int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDc);
int SetGraphicsMode(HDC dc, int mode);
BOOL ModifyWorldTransform(HDC dc, const XFORM* transform, DWORD mode);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
int GetDeviceCaps(HDC dc, int index);
BOOL DPtoLP(HDC dc, POINT* points, int count);
