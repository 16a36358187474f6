/*
 * Sets up a full-screen DirectDraw device with a front and a back buffer, and keeps its surfaces
 * usable when their video memory is lost. InitDisplay has to run first, since CreateImageSurface
 * needs the device. Fills and other blits go through BlitOrRestore, which calls
 * RestoreLostSurfaces when DirectDraw reports a lost surface; that pass uses imageSurfaceTable to
 * find each surface and the file or fill that renews its contents. PresentScreen ends a frame by
 * drawing the cursor on the back buffer and flipping.
 */
#include "platform/display.h"

#include <algorithm>
#include <iterator>

#include "common/modes.h"
#include "host/gdi.h"
#include "host/window.h"
#include "platform/input.h"
#include "platform/text.h"

// After InitDisplay these three are either all set or all null, as AbandonDisplay clears them
// together. Code that may run without a display tests the surfaces for null.
IDirectDraw7* directDraw = nullptr;
IDirectDrawSurface7* frontSurface = nullptr;
IDirectDrawSurface7* backSurface = nullptr;
int joystickEnabled = 0;
int soundEnabled = 0;

// The image table below holds the addresses of these pointers, not their values, so it follows a
// surface that is created or replaced later. A new image needs a pointer here and a row there, or
// it is neither restored after a loss nor cleared by ResetDisplay.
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
IDirectDrawSurface7* wipeCaptureSurface = nullptr;
IDirectDrawSurface7* previewBackgroundImage = nullptr;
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
// The tile animation sheets and the font atlas are not in the image table; RestoreLostSurfaces and
// ResetDisplay treat them separately.
IDirectDrawSurface7* tileAnimSheets[7] = {};
IDirectDrawSurface7* fontAtlas = nullptr;

namespace {

// The table as start-up finds it.
const ImageSurfaceEntry imageSurfaceStartTable[] = {
    {&boxImage, 16, 16, "box.bmp", -1},
    {&box2Image, 16, 16, "box2.bmp", -1},
    {&box3Image, 16, 16, "box3.bmp", -1},
    {&cursorImage, 16, 16, "mouse.bmp", -1},
    {&goldLadderImage, 16, 16, "goldLadder.bmp", -1},
    {&player1Sheet, 64, 80, "playerAnim2.bmp", -1},
    {&player2Sheet, 64, 80, "playerAnim2.bmp", -1},
    {&player3Sheet, 64, 80, "playerAnim2.bmp", -1},
    {&player4Sheet, 64, 80, "playerAnim2.bmp", -1},
    {&enemySheet, 64, 80, "enemyAnim.bmp", -1},
    {&bomberEnemySheet, 64, 80, "enemyAnimB.bmp", -1},
    {&goldBarImage, 64, 16, "goldBar.bmp", -1},
    {&particlesImage, 8, 8, "particles.bmp", -1},
    {&editorMenuImage, 240, 144, "editorMenu.bmp", -1},
    {&multiMenuImage, 80, 160, "multiMenu.bmp", -1},
    {&tileSheetImage, 96, 96, "tileSheet.bmp", -1},
    {&levelPreviewSurfaces[0], 160, 120, nullptr, -1},
    {&levelPreviewSurfaces[1], 160, 120, nullptr, -1},
    {&levelPreviewSurfaces[2], 160, 120, nullptr, -1},
    {&levelPreviewSurfaces[3], 160, 120, nullptr, -1},
    {&backgroundImage, 640, 480, "bg3.bmp", -1},
    {&gasCanImage, 16, 16, "gasCan.bmp", -1},
    {&menuBackgroundImage, 400, 304, "newbg2.bmp", -1},
    {&explodeXImage, 80, 112, "explodeX2.bmp", -1},
    {&explodeYImage, 112, 80, "explodeY.bmp", -1},
    {&bombsImage, 32, 16, "bombs.bmp", -1},
    {&cartImage, 64, 16, "cart1.bmp", -1},
    {&redXImage, 16, 16, "redX.bmp", -1},
    {&signImage, 16, 16, "sign1.bmp", -1},
    {&signBannerSurface, 384, 16, nullptr, -1},
    {&killTileImage, 16, 16, "killtile.bmp", -1},
    {&scratchSurface, 640, 480, nullptr, -1},
    {&nightCircleImage, 112, 112, "nightCircle.bmp", -1},
    {&iceBlockImage, 16, 16, "iceBlock.bmp", -1},
    {&ropeImage, 16, 16, "rope1.bmp", -1},
    {&menuButtonsImage, 200, 384, "gMenu.bmp", -1},
    {&menuButtonsLitImage, 200, 384, "gMenuOn.bmp", -1},
    {&teleportImage, 48, 16, "teleportAnim.bmp", -1},
    {&bombArrowImage, 8, 8, "bombarrow.bmp", -1},
    {&digLightImage, 32, 16, "digLight.bmp", -1},
    {&arrowImage, 16, 16, "arrow1.bmp", -1},
    {&radarCircleImage, 128, 96, "radarCircle.bmp", -1},
    {&mpIconsImage, 64, 16, "mpIcons.bmp", -1},
    {&chatPanelSurface, 424, 80, nullptr, -1},
    {&flagImage, 16, 16, "flag1.bmp", -1},
    {&checkMarkImage, 16, 16, "checkMark.bmp", -1},
    {&powerupsImage, 64, 80, "powerups.bmp", -1},
    {&hatchetImage, 64, 16, "hatchet.bmp", -1},
    {&borderLeftImage, 160, 600, "borderLeft.bmp", -1},
    {&borderTopImage, 640, 120, "borderTop.bmp", -1},
    {&messageLogSurface, 144, 184, nullptr, 0},
    {&numberEditBoxImage, 48, 24, "numberEditBox.bmp", -1},
    {&slantTitlesImage, 560, 40, "slantTitles.bmp", -1},
    {&editorBackgroundImage, 640, 480, "editorbg.bmp", -1},
    {&wipeCaptureSurface, 640, 480, nullptr, -1},
    {&previewBackgroundImage, 640, 480, nullptr, -1},
};

}  // namespace

const int imageSurfaceCount = static_cast<int>(std::size(imageSurfaceStartTable));
// The working copy, which SetImageSurfaceSource changes while the game runs. The constant table
// keeps the start values for ResetDisplay. In a row, a null file means there is no bitmap to
// reload, and a last value of -1 means no fill after a loss.
ImageSurfaceEntry imageSurfaceTable[std::size(imageSurfaceStartTable)];

namespace {

// The table is filled from its start values before main runs (this file's
// globals are initialised in order), and again by ResetDisplay.
const bool imageSurfaceTableFilled =
    (std::copy(std::begin(imageSurfaceStartTable), std::end(imageSurfaceStartTable), imageSurfaceTable),
     true);

}  // namespace

// Runs parallel to tileAnimSheets: the row at an index names the file of the sheet at the same
// index, so both must keep the same order and length.
const TileAnimSheetEntry tileAnimSheetTable[7] = {
    {"anim1.bmp", 48, 16}, {"anim2.bmp", 48, 16}, {"anim3.bmp", 16, 16},     {"anim4.bmp", 48, 16},
    {"anim5.bmp", 48, 16}, {"anim6.bmp", 64, 16}, {"torchAnim1.bmp", 80, 24},
};

// Calls left until RestoreLostSurfaces does its work again; at 0 the next call does it at once.
int restoreCountdown = 0;

namespace {

// The device, the primary or the back buffer is missing: the game has
// nothing to draw with, so it ends through the quit message before the first
// screen runs.
void AbandonDisplay(const char* title) {
  // Shown while mainWindow still exists. PostQuitMessage at the end only queues the quit message,
  // so control returns to InitDisplay, which must return at once and not touch the cleared
  // pointers.
  MessageBoxA(mainWindow, "Error", title, MB_OK);
  // The surfaces go before the device that created them. On the early failure paths some of these
  // pointers are still null when they are passed on.
  ReleaseComObject(backSurface);
  ReleaseComObject(frontSurface);
  ReleaseComObject(directDraw);
  backSurface = nullptr;
  frontSurface = nullptr;
  directDraw = nullptr;
  PostQuitMessage(0);
}

}  // namespace

// Works in a fixed order: device, exclusive access, display mode, then the flipping surfaces. A
// missing device or surface ends the game through AbandonDisplay, while a refused full-screen or
// display mode only shows a message and the set-up goes on.
void InitDisplay() {
  // Set before the first step that can fail, so both flags are 1 even when the display is
  // abandoned.
  joystickEnabled = 1;
  soundEnabled = 1;

  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&directDraw), IID_IDirectDraw7,
                                nullptr))) {
    directDraw = nullptr;
    AbandonDisplay("Could not create DirectDraw Device.  Make sure DirectX is installed.");
    return;
  }

  // Exclusive full-screen access comes before the mode change and the flipping chain, because
  // DirectDraw grants a flippable primary surface only at that level.
  if (FAILED(directDraw->SetCooperativeLevel(
          mainWindow, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX))) {
    MessageBoxA(mainWindow, "Error", "Could not enter fullscreen mode!", MB_OK);
  }

  struct Mode {
    DWORD w, h, hz;
  };
  // Tried from top to bottom, and the first accepted one is kept. All are 16 bits deep. If a
  // monitor refuses 800x600 at 75, 72 and 70 Hz but takes 60, the loop stops at the fourth row. A
  // rate of 0 in the last row leaves the choice to the driver.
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

  // One complex surface holds the visible buffer and a single back buffer, so that Flip can
  // exchange them.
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

  // The back buffer was created along with the front one and is only looked up here. The call adds
  // a reference, which is why AbandonDisplay releases it separately.
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  if (FAILED(frontSurface->GetAttachedSurface(&caps, &backSurface))) {
    backSurface = nullptr;
    AbandonDisplay("Count not acquire back surface");
    return;
  }
}

// Makes an off-screen surface in video memory. Without a device, or when creation fails, it queues
// the quit message and returns null, so callers have to expect null even though the game is about
// to end.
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
  // Pixel value 0 becomes the transparent colour of blits made with DDBLT_KEYSRC.
  DDCOLORKEY key{0, 0};
  surface->SetColorKey(DDCKEY_SRCBLT, &key);
  // New surface memory has undefined contents; filling it with the key colour makes the surface
  // start fully transparent.
  ClearSurface(surface, 0);
  return surface;
}

// Copies a bitmap file over the whole surface through GDI. The result is 1 in every case, so it
// does not tell whether the file was found; when it could not be loaded, the surface keeps its
// contents.
int LoadBitmapIntoSurface(IDirectDrawSurface7* surface, const char* fileName) {
  if (surface == nullptr) return 1;
  // The surface's own size is passed to LoadImageA, which stretches the bitmap to it. A 32x32 file
  // loaded into a 16x16 surface is thus shrunk, not cropped.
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
  // DirectDraw keeps the surface locked until ReleaseDC, so nothing but the copy belongs in
  // between, and the release must happen even without a bitmap.
  if (SUCCEEDED(surface->GetDC(&surfaceDc))) {
    if (bitmap != nullptr) {
      BitBlt(surfaceDc, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
             memoryDc, 0, 0, SRCCOPY);
    }
    surface->ReleaseDC(surfaceDc);
  }
  // The context goes first, because a bitmap cannot be deleted while it is selected into one.
  if (memoryDc != nullptr) DeleteDC(memoryDc);
  if (bitmap != nullptr) DeleteObject(bitmap);
  return 1;
}

// Fills with a raw 16-bit pixel value, not an RGB colour. Right and bottom are exclusive: 219 to
// 421 covers 202 columns.
int FillRectClipped(int left, int top, int right, int bottom, DWORD pixel,
                    IDirectDrawSurface7* surface) {
  if (surface == nullptr) return 1;
  // The limits are 800 by 600 whatever the size of the surface, so a caller filling a smaller one
  // has to stay inside it. A rectangle wholly outside comes out inverted, as with left 810 and
  // right 800, and the blit rejects it.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > 800) right = 800;
  if (bottom > 600) bottom = 600;
  RECT r{left, top, right, bottom};
  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = pixel;
  BlitOrRestore(surface, &r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  return 1;
}

// The frame lies outside the given rectangle, and the two side strips take the corners. For 10,
// 10, 50, 30 and thickness 2, the top strip spans x 10 to 50 and y 8 to 10, and the right one
// spans x 50 to 52 and y 8 to 32.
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
  BlitOrRestore(surface, nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  return 1;
}

// Records what a surface shows now, so that a later loss reloads that and not the start-up image.
// It loads nothing itself. Only the pointer to the name is stored, so the string must live as long
// as the entry uses it; literals do. A surface that is not in the table is ignored.
void SetImageSurfaceSource(IDirectDrawSurface7* surface, const char* file, int lostFill) {
  if (surface == nullptr) return;
  for (ImageSurfaceEntry& entry : imageSurfaceTable) {
    if (*entry.surface != surface) continue;
    entry.file = file;
    entry.lostFill = lostFill;
    return;
  }
}

const char* BackgroundFileForWorld(int world) {
  switch (world) {
    case 0: return "bg1.bmp";
    case 1: return "bg2.bmp";
    case 2: return "bg3.bmp";
    case 3: return "bg4.bmp";
    // Any other number lands here, negative ones included.
    default: return "bg5.bmp";
  }
}

// Restore gives back the memory but not the picture, so the file has to be loaded again.
void ReloadSurfaceIfLost(IDirectDrawSurface7* surface, const char* fileName) {
  if (surface != nullptr && surface->IsLost() == DDERR_SURFACELOST) {
    surface->Restore();
    LoadBitmapIntoSurface(surface, fileName);
  }
}

namespace {

// For surfaces without a file of their own; their contents must be drawn again by other code.
void RestoreIfLost(IDirectDrawSurface7* surface) {
  if (surface != nullptr && surface->IsLost() == DDERR_SURFACELOST) surface->Restore();
}

}  // namespace

// Returns 0 after a full pass and 1 when the call was skipped. After a pass the next 499 calls
// only count down, and the 500th does the work again, so a run of failing blits does not reload
// every image each time.
int RestoreLostSurfaces() {
  if (restoreCountdown != 0) {
    --restoreCountdown;
    if (restoreCountdown > 0) return 1;
  }
  // Set before the work, not after it: ClearSurface below can report a lost surface and call back
  // into this function, and the running countdown then makes that nested call return at once.
  restoreCountdown = 500;

  RestoreIfLost(frontSurface);
  RestoreIfLost(backSurface);
  for (int i = 0; i < 7; ++i) ReloadSurfaceIfLost(tileAnimSheets[i], tileAnimSheetTable[i].file);
  // The atlas has no row in the image table, so it is restored here and the font is built again,
  // whether or not the atlas was lost.
  RestoreIfLost(fontAtlas);
  BuildBitmapFont(0);
  for (const ImageSurfaceEntry& entry : imageSurfaceTable) {
    IDirectDrawSurface7* surface = *entry.surface;
    // Skips images not created yet and those whose memory is still there, so intact contents are
    // not overwritten.
    if (surface == nullptr || surface->IsLost() != DDERR_SURFACELOST) continue;
    surface->Restore();
    if (entry.file != nullptr) LoadBitmapIntoSurface(surface, entry.file);
    // 0 is a valid fill value, which is why "no fill" is a negative number. messageLogSurface
    // starts with 0 and is therefore blanked, while scratchSurface has neither file nor fill and
    // gets only its memory back.
    if (entry.lostFill >= 0) ClearSurface(surface, static_cast<DWORD>(entry.lostFill));
  }
  return 0;
}

// Reports the first result and does not repeat the blit: after a loss this drawing is missing
// until the caller draws again, even if the surfaces have just been restored.
HRESULT BlitOrRestore(IDirectDrawSurface7* dest, const RECT* destRect, IDirectDrawSurface7* source,
                      const RECT* sourceRect, DWORD flags, DDBLTFX* fx) {
  if (dest == nullptr) return DDERR_INVALIDPARAMS;
  // Blt takes pointers to non-const rectangles, so it gets local copies. A null rectangle is
  // passed on as null, which means the whole surface.
  RECT destCopy = destRect != nullptr ? *destRect : RECT{};
  RECT sourceCopy = sourceRect != nullptr ? *sourceRect : RECT{};
  const HRESULT result = dest->Blt(destRect != nullptr ? &destCopy : nullptr, source,
                                   sourceRect != nullptr ? &sourceCopy : nullptr, flags, fx);
  // The error can stem from either the source or the destination, so all surfaces are checked
  // rather than just one.
  if (result == DDERR_SURFACELOST) RestoreLostSurfaces();
  return result;
}

// Needs a display that InitDisplay has set up, since both buffers are used without a null test.
// The result is that of the cursor blit; a failing Flip is not reported.
HRESULT PresentScreen(DWORD flipFlags, bool recoverIfLost) {
  // The cursor is drawn last, on top of the finished frame, and its 16 by 16 square starts at the
  // pointer position.
  RECT cursor{cursorX, cursorY, cursorX + 16, cursorY + 16};
  const HRESULT result =
      recoverIfLost ? BlitOrRestore(backSurface, &cursor, cursorImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC)
                    : backSurface->Blt(&cursor, cursorImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
  frontSurface->Flip(nullptr, flipFlags);
  // Changes sign with each frame shown, so other code can tell alternate frames apart.
  frameParity = -frameParity;
  return result;
}

// Clears the pointers without releasing the objects behind them, so anything still to be released
// has to be released before this call.
void ResetDisplay() {
  directDraw = nullptr;
  frontSurface = nullptr;
  backSurface = nullptr;
  joystickEnabled = 0;
  soundEnabled = 0;
  // The start table reaches the image pointers through their stored addresses, so a new row there
  // is covered without a change here.
  for (const ImageSurfaceEntry& entry : imageSurfaceStartTable) *entry.surface = nullptr;
  for (IDirectDrawSurface7*& sheet : tileAnimSheets) sheet = nullptr;
  fontAtlas = nullptr;
  // Drops the files and fills set through SetImageSurfaceSource, so the next run starts from the
  // original rows.
  std::copy(std::begin(imageSurfaceStartTable), std::end(imageSurfaceStartTable), imageSurfaceTable);
  restoreCountdown = 0;
}
