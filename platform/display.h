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
extern IDirectDrawSurface7* tileAnimSheets[7];
extern IDirectDrawSurface7* fontAtlas;

// One row of the image-surface table: the global it fills, its size and the
// file its picture comes from (null: drawn at run time).
struct ImageSurfaceEntry {
  IDirectDrawSurface7** surface;
  int width;
  int height;
  const char* file;
};
// Every image surface start-up creates, in creation order (the four level
// previews are one row each).
extern const ImageSurfaceEntry imageSurfaceTable[];
extern const int imageSurfaceCount;

void InitDisplay();
IDirectDrawSurface7* CreateImageSurface(int width, int height);
int LoadBitmapIntoSurface(IDirectDrawSurface7* surface, const char* fileName);
int FillRectClipped(int left, int top, int right, int bottom, DWORD pixel,
                    IDirectDrawSurface7* surface);
void DrawRectOutline(int left, int top, int right, int bottom, int thickness, DWORD pixel,
                     IDirectDrawSurface7* surface);
int ClearSurface(IDirectDrawSurface7* surface, DWORD pixel);

template <typename T>
void ReleaseComObject(T* object) {
  if (object != nullptr) object->Release();
}
