#include "platform/display.h"

#include "host/gdi.h"
#include "host/window.h"
#include "platform/startup.h"
#include "platform/winMain.h"

IDirectDraw7* directDraw = nullptr;
IDirectDrawSurface7* frontSurface = nullptr;
IDirectDrawSurface7* backSurface = nullptr;
int joystickEnabled = 0;
int soundEnabled = 0;

IDirectDrawSurface7* boxImage = nullptr;
IDirectDrawSurface7* box2Image = nullptr;
IDirectDrawSurface7* box3Image = nullptr;
IDirectDrawSurface7* cursorImage = nullptr;
IDirectDrawSurface7* goldLadderImage = nullptr;
IDirectDrawSurface7* player1Sheet = nullptr;
IDirectDrawSurface7* player2Sheet = nullptr;
IDirectDrawSurface7* player3Sheet = nullptr;
IDirectDrawSurface7* player4Sheet = nullptr;
IDirectDrawSurface7* enemySheet = nullptr;
IDirectDrawSurface7* bomberEnemySheet = nullptr;
IDirectDrawSurface7* goldBarImage = nullptr;
IDirectDrawSurface7* particlesImage = nullptr;
IDirectDrawSurface7* editorMenuImage = nullptr;
IDirectDrawSurface7* multiMenuImage = nullptr;
IDirectDrawSurface7* tileSheetImage = nullptr;
IDirectDrawSurface7* levelPreviewSurfaces[4] = {};
IDirectDrawSurface7* backgroundImage = nullptr;
IDirectDrawSurface7* gasCanImage = nullptr;
IDirectDrawSurface7* menuBackgroundImage = nullptr;
IDirectDrawSurface7* explodeXImage = nullptr;
IDirectDrawSurface7* explodeYImage = nullptr;
IDirectDrawSurface7* bombsImage = nullptr;
IDirectDrawSurface7* cartImage = nullptr;
IDirectDrawSurface7* redXImage = nullptr;
IDirectDrawSurface7* signImage = nullptr;
IDirectDrawSurface7* signBannerSurface = nullptr;
IDirectDrawSurface7* killTileImage = nullptr;
IDirectDrawSurface7* scratchSurface = nullptr;
IDirectDrawSurface7* nightCircleImage = nullptr;
IDirectDrawSurface7* iceBlockImage = nullptr;
IDirectDrawSurface7* ropeImage = nullptr;
IDirectDrawSurface7* menuButtonsImage = nullptr;
IDirectDrawSurface7* menuButtonsLitImage = nullptr;
IDirectDrawSurface7* teleportImage = nullptr;
IDirectDrawSurface7* bombArrowImage = nullptr;
IDirectDrawSurface7* digLightImage = nullptr;
IDirectDrawSurface7* arrowImage = nullptr;
IDirectDrawSurface7* radarCircleImage = nullptr;
IDirectDrawSurface7* mpIconsImage = nullptr;
IDirectDrawSurface7* chatPanelSurface = nullptr;
IDirectDrawSurface7* flagImage = nullptr;
IDirectDrawSurface7* checkMarkImage = nullptr;
IDirectDrawSurface7* powerupsImage = nullptr;
IDirectDrawSurface7* hatchetImage = nullptr;
IDirectDrawSurface7* borderLeftImage = nullptr;
IDirectDrawSurface7* borderTopImage = nullptr;
IDirectDrawSurface7* messageLogSurface = nullptr;
IDirectDrawSurface7* numberEditBoxImage = nullptr;
IDirectDrawSurface7* slantTitlesImage = nullptr;
IDirectDrawSurface7* editorBackgroundImage = nullptr;
IDirectDrawSurface7* tileAnimSheets[7] = {};
IDirectDrawSurface7* fontAtlas = nullptr;

const ImageSurfaceEntry imageSurfaceTable[] = {
    {&boxImage, 16, 16, "box.bmp"},
    {&box2Image, 16, 16, "box2.bmp"},
    {&box3Image, 16, 16, "box3.bmp"},
    {&cursorImage, 16, 16, "mouse.bmp"},
    {&goldLadderImage, 16, 16, "goldLadder.bmp"},
    {&player1Sheet, 64, 80, "playerAnim2.bmp"},
    {&player2Sheet, 64, 80, "playerAnim2.bmp"},
    {&player3Sheet, 64, 80, "playerAnim2.bmp"},
    {&player4Sheet, 64, 80, "playerAnim2.bmp"},
    {&enemySheet, 64, 80, "enemyAnim.bmp"},
    {&bomberEnemySheet, 64, 80, "enemyAnimB.bmp"},
    {&goldBarImage, 64, 16, "goldBar.bmp"},
    {&particlesImage, 8, 8, "particles.bmp"},
    {&editorMenuImage, 240, 144, "editorMenu.bmp"},
    {&multiMenuImage, 80, 160, "multiMenu.bmp"},
    {&tileSheetImage, 96, 96, "tileSheet.bmp"},
    {&levelPreviewSurfaces[0], 160, 120, nullptr},
    {&levelPreviewSurfaces[1], 160, 120, nullptr},
    {&levelPreviewSurfaces[2], 160, 120, nullptr},
    {&levelPreviewSurfaces[3], 160, 120, nullptr},
    {&backgroundImage, 640, 480, "bg3.bmp"},
    {&gasCanImage, 16, 16, "gasCan.bmp"},
    {&menuBackgroundImage, 400, 304, "newbg2.bmp"},
    {&explodeXImage, 80, 112, "explodeX2.bmp"},
    {&explodeYImage, 112, 80, "explodeY.bmp"},
    {&bombsImage, 32, 16, "bombs.bmp"},
    {&cartImage, 64, 16, "cart1.bmp"},
    {&redXImage, 16, 16, "redX.bmp"},
    {&signImage, 16, 16, "sign1.bmp"},
    {&signBannerSurface, 384, 16, nullptr},
    {&killTileImage, 16, 16, "killtile.bmp"},
    {&scratchSurface, 640, 480, nullptr},
    {&nightCircleImage, 112, 112, "nightCircle.bmp"},
    {&iceBlockImage, 16, 16, "iceBlock.bmp"},
    {&ropeImage, 16, 16, "rope1.bmp"},
    {&menuButtonsImage, 200, 384, "gMenu.bmp"},
    {&menuButtonsLitImage, 200, 384, "gMenuOn.bmp"},
    {&teleportImage, 48, 16, "teleportAnim.bmp"},
    {&bombArrowImage, 8, 8, "bombarrow.bmp"},
    {&digLightImage, 32, 16, "digLight.bmp"},
    {&arrowImage, 16, 16, "arrow1.bmp"},
    {&radarCircleImage, 128, 96, "radarCircle.bmp"},
    {&mpIconsImage, 64, 16, "mpIcons.bmp"},
    {&chatPanelSurface, 424, 80, nullptr},
    {&flagImage, 16, 16, "flag1.bmp"},
    {&checkMarkImage, 16, 16, "checkMark.bmp"},
    {&powerupsImage, 64, 80, "powerups.bmp"},
    {&hatchetImage, 64, 16, "hatchet.bmp"},
    {&borderLeftImage, 160, 600, "borderLeft.bmp"},
    {&borderTopImage, 640, 120, "borderTop.bmp"},
    {&messageLogSurface, 144, 184, nullptr},
    {&numberEditBoxImage, 48, 24, "numberEditBox.bmp"},
    {&slantTitlesImage, 560, 40, "slantTitles.bmp"},
    {&editorBackgroundImage, 640, 480, "editorbg.bmp"},
};
const int imageSurfaceCount = static_cast<int>(sizeof(imageSurfaceTable) / sizeof(imageSurfaceTable[0]));

namespace {

// The device, the primary or the back buffer is missing: the game has
// nothing to draw with, so it ends through the quit message before the first
// screen runs.
void AbandonDisplay(const char* title) {
  MessageBoxA(mainWindow, "Error", title, MB_OK);
  ReleaseComObject(backSurface);
  ReleaseComObject(frontSurface);
  ReleaseComObject(directDraw);
  backSurface = nullptr;
  frontSurface = nullptr;
  directDraw = nullptr;
  PostQuitMessage(0);
}

}  // namespace

void InitDisplay() {
  joystickEnabled = 1;
  soundEnabled = 1;

  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&directDraw), IID_IDirectDraw7,
                                nullptr))) {
    directDraw = nullptr;
    AbandonDisplay("Could not create DirectDraw Device.  Make sure DirectX is installed.");
    return;
  }

  if (FAILED(directDraw->SetCooperativeLevel(
          mainWindow, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX))) {
    MessageBoxA(mainWindow, "Error", "Could not enter fullscreen mode!", MB_OK);
  }

  struct Mode {
    DWORD w, h, hz;
  };
  static const Mode modes[] = {{800, 600, 75}, {800, 600, 72}, {800, 600, 70},
                               {800, 600, 60}, {640, 480, 70}, {640, 480, 0}};
  bool modeSet = false;
  for (const Mode& m : modes) {
    if (SUCCEEDED(directDraw->SetDisplayMode(m.w, m.h, 16, m.hz, 0))) {
      modeSet = true;
      break;
    }
  }
  if (!modeSet) {
    MessageBoxA(mainWindow, "Error", "Your monitor may not support 640x480x16 resolution.", MB_OK);
  }

  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps =
      DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
  desc.dwBackBufferCount = 1;
  if (FAILED(directDraw->CreateSurface(&desc, &frontSurface, nullptr))) {
    frontSurface = nullptr;
    AbandonDisplay("Front Surface error");
    return;
  }

  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  if (FAILED(frontSurface->GetAttachedSurface(&caps, &backSurface))) {
    backSurface = nullptr;
    AbandonDisplay("Count not acquire back surface");
    return;
  }
}

IDirectDrawSurface7* CreateImageSurface(int width, int height) {
  IDirectDrawSurface7* surface = nullptr;
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  if (directDraw == nullptr || FAILED(directDraw->CreateSurface(&desc, &surface, nullptr))) {
    PostQuitMessage(0);
    return nullptr;
  }
  DDCOLORKEY key{0, 0};
  surface->SetColorKey(DDCKEY_SRCBLT, &key);
  ClearSurface(surface, 0);
  return surface;
}

int LoadBitmapIntoSurface(IDirectDrawSurface7* surface, const char* fileName) {
  if (surface == nullptr) return 1;
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof(desc);
  surface->GetSurfaceDesc(&desc);
  auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, fileName, IMAGE_BITMAP,
                                                static_cast<int>(desc.dwWidth),
                                                static_cast<int>(desc.dwHeight),
                                                LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  HDC memoryDc = CreateCompatibleDC(nullptr);
  if (bitmap != nullptr) SelectObject(memoryDc, bitmap);
  HDC surfaceDc = nullptr;
  if (SUCCEEDED(surface->GetDC(&surfaceDc))) {
    if (bitmap != nullptr) {
      BitBlt(surfaceDc, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
             memoryDc, 0, 0, SRCCOPY);
    }
    surface->ReleaseDC(surfaceDc);
  }
  if (memoryDc != nullptr) DeleteDC(memoryDc);
  if (bitmap != nullptr) DeleteObject(bitmap);
  return 1;
}

int FillRectClipped(int left, int top, int right, int bottom, DWORD pixel,
                    IDirectDrawSurface7* surface) {
  if (surface == nullptr) return 1;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > 800) right = 800;
  if (bottom > 600) bottom = 600;
  RECT r{left, top, right, bottom};
  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = pixel;
  if (surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) == DDERR_SURFACELOST) {
    RestoreLostSurfaces();
  }
  return 1;
}

void DrawRectOutline(int left, int top, int right, int bottom, int thickness, DWORD pixel,
                     IDirectDrawSurface7* surface) {
  FillRectClipped(left, top - thickness, right, top, pixel, surface);
  FillRectClipped(right, top - thickness, right + thickness, bottom + thickness, pixel, surface);
  FillRectClipped(left, bottom, right, bottom + thickness, pixel, surface);
  FillRectClipped(left - thickness, top - thickness, left, bottom + thickness, pixel, surface);
}

int ClearSurface(IDirectDrawSurface7* surface, DWORD pixel) {
  if (surface == nullptr) return 1;
  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = pixel;
  if (surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) ==
      DDERR_SURFACELOST) {
    RestoreLostSurfaces();
  }
  return 1;
}
