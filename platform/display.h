// The display: the exclusive 800 x 600 x 16 mode, the flip chain, every
// image surface of the game, and the colour-fill helpers all screens use.
#pragma once

#include "host/ddraw.h"
#include "host/winTypes.h"

extern IDirectDraw7* directDraw;
extern IDirectDrawSurface7* frontSurface;
extern IDirectDrawSurface7* backSurface;
extern int joystickEnabled;
extern int soundEnabled;

// Image surfaces, in the order start-up creates them.
extern IDirectDrawSurface7* boxImage;
extern IDirectDrawSurface7* box2Image;
extern IDirectDrawSurface7* box3Image;
extern IDirectDrawSurface7* cursorImage;
extern IDirectDrawSurface7* goldLadderImage;
extern IDirectDrawSurface7* player1Sheet;
extern IDirectDrawSurface7* player2Sheet;
extern IDirectDrawSurface7* player3Sheet;
extern IDirectDrawSurface7* player4Sheet;
extern IDirectDrawSurface7* enemySheet;
extern IDirectDrawSurface7* bomberEnemySheet;
extern IDirectDrawSurface7* goldBarImage;
extern IDirectDrawSurface7* particlesImage;
extern IDirectDrawSurface7* editorMenuImage;
extern IDirectDrawSurface7* multiMenuImage;
extern IDirectDrawSurface7* tileSheetImage;
extern IDirectDrawSurface7* levelPreviewSurfaces[4];
extern IDirectDrawSurface7* backgroundImage;
extern IDirectDrawSurface7* gasCanImage;
extern IDirectDrawSurface7* menuBackgroundImage;
extern IDirectDrawSurface7* explodeXImage;
extern IDirectDrawSurface7* explodeYImage;
extern IDirectDrawSurface7* bombsImage;
extern IDirectDrawSurface7* cartImage;
extern IDirectDrawSurface7* redXImage;
extern IDirectDrawSurface7* signImage;
extern IDirectDrawSurface7* signBannerSurface;
extern IDirectDrawSurface7* killTileImage;
extern IDirectDrawSurface7* scratchSurface;
extern IDirectDrawSurface7* nightCircleImage;
extern IDirectDrawSurface7* iceBlockImage;
extern IDirectDrawSurface7* ropeImage;
extern IDirectDrawSurface7* menuButtonsImage;
extern IDirectDrawSurface7* menuButtonsLitImage;
extern IDirectDrawSurface7* teleportImage;
extern IDirectDrawSurface7* bombArrowImage;
extern IDirectDrawSurface7* digLightImage;
extern IDirectDrawSurface7* arrowImage;
extern IDirectDrawSurface7* radarCircleImage;
extern IDirectDrawSurface7* mpIconsImage;
extern IDirectDrawSurface7* chatPanelSurface;
extern IDirectDrawSurface7* flagImage;
extern IDirectDrawSurface7* checkMarkImage;
extern IDirectDrawSurface7* powerupsImage;
extern IDirectDrawSurface7* hatchetImage;
extern IDirectDrawSurface7* borderLeftImage;
extern IDirectDrawSurface7* borderTopImage;
extern IDirectDrawSurface7* messageLogSurface;
extern IDirectDrawSurface7* numberEditBoxImage;
extern IDirectDrawSurface7* slantTitlesImage;
extern IDirectDrawSurface7* editorBackgroundImage;
// The old field kept for the wipe to the next level, apart from
// scratchSurface, which the night layer clears in the same frame.
extern IDirectDrawSurface7* wipeCaptureSurface;
// The background of the level the browser previews, apart from
// backgroundImage, which belongs to the level in memory.
extern IDirectDrawSurface7* previewBackgroundImage;
extern IDirectDrawSurface7* tileAnimSheets[7];
extern IDirectDrawSurface7* fontAtlas;

// One row of the image-surface table: the global it fills, its size, the
// file its picture comes from (null: drawn at run time), and the pixel a
// recovery pass fills it with after restoring it (-1: none). The file and
// the fill describe what the surface shows now: start-up loads the file, and
// whoever loads another picture into it says so with SetImageSurfaceSource,
// so that recovery brings back what was shown.
struct ImageSurfaceEntry {
  IDirectDrawSurface7** surface;
  int width;
  int height;
  const char* file;
  int lostFill;
};
// Every image surface start-up creates, in creation order (the four level
// previews are one row each).
extern ImageSurfaceEntry imageSurfaceTable[];
extern const int imageSurfaceCount;

// Makes `file` (null: none) the picture recovery reloads into `surface`, a
// surface of the table, with `lostFill` (a pixel, or -1) laid over it after
// each reload. A surface outside the table is ignored.
void SetImageSurfaceSource(IDirectDrawSurface7* surface, const char* file, int lostFill);

// The sheets of the seven animated tiles, created by start-up after the
// image surfaces, with their files and sizes.
struct TileAnimSheetEntry {
  const char* file;
  int width;
  int height;
};
extern const TileAnimSheetEntry tileAnimSheetTable[7];

// The level background's file for a world (0..5; other values use the last).
const char* BackgroundFileForWorld(int world);

void InitDisplay();
IDirectDrawSurface7* CreateImageSurface(int width, int height);
int LoadBitmapIntoSurface(IDirectDrawSurface7* surface, const char* fileName);
int FillRectClipped(int left, int top, int right, int bottom, DWORD pixel,
                    IDirectDrawSurface7* surface);
void DrawRectOutline(int left, int top, int right, int bottom, int thickness, DWORD pixel,
                     IDirectDrawSurface7* surface);
int ClearSurface(IDirectDrawSurface7* surface, DWORD pixel);

// Surface loss. Reports still to be ignored before the next recovery pass.
extern int restoreCountdown;

// When the surface reports itself lost: Restore it and load its file again.
void ReloadSurfaceIfLost(IDirectDrawSurface7* surface, const char* fileName);

// Called by any drawing that is told its surface was lost. The first report
// runs a recovery pass at once, then only every 500th: the flip chain, the
// tile-animation sheets and the font atlas (its glyphs rendered again) are
// restored, and every surface of the table that was lost is restored and
// gets its picture back. Returns 1 while the report is ignored, 0 after a
// pass. A failed drawing is not retried.
int RestoreLostSurfaces();

// A blit (or, with DDBLT_COLORFILL and `fx`, a fill) that starts recovery
// when it finds a surface lost and goes on without retrying; a null
// rectangle is the whole surface. Returns the blit's result.
HRESULT BlitOrRestore(IDirectDrawSurface7* dest, const RECT* destRect, IDirectDrawSurface7* source,
                      const RECT* sourceRect, DWORD flags, DDBLTFX* fx = nullptr);
inline HRESULT BlitOrRestore(IDirectDrawSurface7* dest, const RECT& destRect,
                             IDirectDrawSurface7* source, const RECT& sourceRect, DWORD flags) {
  return BlitOrRestore(dest, &destRect, source, &sourceRect, flags);
}

// The frame contract's last steps for a screen: the cursor (keyed), with a
// recovery pass when that blit finds the surfaces lost and `recoverIfLost`
// is set, the flip with `flipFlags`, and the frameParity change. Returns the
// cursor blit's result.
HRESULT PresentScreen(DWORD flipFlags, bool recoverIfLost);

// Every surface pointer null, the table's files and fills as at start, the
// recovery throttle at 0. Releases nothing: ShutdownGame does.
void ResetDisplay();

template <typename T>
void ReleaseComObject(T* object) {
  if (object != nullptr) object->Release();
}
