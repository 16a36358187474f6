#include "game/messageLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/session.h"
#include "game/actor.h"
#include "game/playFrame.h"
#include "host/ddraw.h"
#include "host/window.h"
#include "levels/editor.h"
#include "levels/level.h"
#include "platform/display.h"
#include "platform/text.h"

MessageLog messageLog{};

namespace {

// The right or bottom edge of a 16-pixel box starting at `start`.
LONG FarEdge(std::int32_t start) {
  return static_cast<LONG>(std::min<long long>(static_cast<long long>(start) + 16, INT32_MAX));
}

constexpr int LOG_WIDTH = 144;
constexpr int LOG_HEIGHT = 184;
constexpr int LOG_SHOWN_WIDTH = 133;
constexpr int LOG_SHOWN_HEIGHT = 173;
constexpr int LOG_LINE_STEP = 10;
constexpr int LOG_LAST_LINE_Y = 160;  // a line lower than this scrolls the panel first
constexpr int LOG_HOLD_FRAMES = 100;
constexpr int LOG_SCROLL_EVERY = 3;
constexpr int LOG_LINE_CHARS = 79;

constexpr int BANNER_WIDTH = 384;
constexpr int BANNER_HEIGHT = 16;
constexpr int BANNER_LEFT = 128;  // centred in the 640-pixel field
constexpr int BANNER_LOWEST_Y = 60;
constexpr int BANNER_FRAME_GREEN = 0x1FE0;

int GlyphWidth(unsigned char c) { return c < 250 ? glyphWidths[c] : 0; }

// Writes one finished line at lineY, scrolling the panel first when the
// line would sit below the last line's place.
void WriteLogLine(MessageLog& log, const char* start, std::size_t length) {
  char line[LOG_LINE_CHARS + 1];
  if (length > LOG_LINE_CHARS) length = LOG_LINE_CHARS;
  std::memcpy(line, start, length);
  line[length] = '\0';
  if (log.lineY > LOG_LAST_LINE_Y) ScrollLogPanel(log, log.lineY - LOG_LAST_LINE_Y);
  DrawBitmapText(line, 2, log.lineY, messageLogSurface, 1);
  log.lineY += LOG_LINE_STEP;
}

}  // namespace

void AddLogMessage(MessageLog& log, const char* text) {
  log.displayTimer = LOG_HOLD_FRAMES;
  if (log.lineY < 0) log.lineY = 0;
  if (text == nullptr) text = "";

  const std::size_t length = std::strlen(text);
  std::size_t lineStart = 0;
  std::size_t lastBlank = 0;
  bool lineHasBlank = false;
  int width = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      lastBlank = i;
      lineHasBlank = true;
    }
    width += GlyphWidth(c);
    if (width <= LOG_WRAP_WIDTH) continue;
    // The line ends just after its last blank; a line without one is broken
    // before the character that overflowed, but always keeps one character.
    std::size_t end = lineHasBlank ? lastBlank + 1 : i;
    if (end == lineStart) end = i + 1;
    WriteLogLine(log, text + lineStart, end - lineStart);
    lineStart = end;
    lineHasBlank = false;
    width = 0;
    i = end - 1;  // measuring starts again at the next line's first character
  }
  WriteLogLine(log, text + lineStart, length - lineStart);
  log.lineY += LOG_LINE_STEP;  // the gap before the next message
}

void AddLogAnnouncement(MessageLog& log, const char* text) {
  if (log.lineY < LOG_ANNOUNCE_MIN_Y) log.lineY = LOG_ANNOUNCE_MIN_Y;
  AddLogMessage(log, text);
}

void ScrollLogPanel(MessageLog& log, int n) {
  BlitOrRestore(messageLogSurface, RECT{0, 0, LOG_WIDTH, LOG_HEIGHT - n}, messageLogSurface,
                RECT{0, n, LOG_WIDTH, LOG_HEIGHT}, DDBLT_WAIT);
  FillRectClipped(0, LOG_HEIGHT - n, LOG_WIDTH, LOG_HEIGHT, 0, messageLogSurface);
  log.lineY -= n;
  if (log.lineY < 0) log.lineY = 0;
}

void TickLogPanel(MessageLog& log) {
  if (log.displayTimer > 0) {
    --log.displayTimer;
  } else if (++log.scrollTick >= LOG_SCROLL_EVERY) {
    log.scrollTick = 0;
    ScrollLogPanel(log, 1);
  }
  // Drawn without a colour key: the panel's black covers what lies below.
  BlitOrRestore(backSurface, RECT{12, 298, 12 + LOG_SHOWN_WIDTH, 298 + LOG_SHOWN_HEIGHT},
                messageLogSurface, RECT{0, 0, LOG_SHOWN_WIDTH, LOG_SHOWN_HEIGHT}, DDBLT_WAIT);
}

void UpdateHelpSign(HelpSign& sign) {
  // The position comes from the level file: the box's far edges are kept
  // within range for any value.
  const RECT signBox{sign.x, sign.y, FarEdge(sign.x), FarEdge(sign.y)};
  // In edit mode the editor's rule takes the place of the play banner: the
  // text is typed under the cursor, then the sign is drawn.
  if (playMode == 2) {
    UpdateHelpSignEditor(sign);
    BlitOrRestore(backSurface, signBox, signImage, RECT{0, 0, 16, 16}, DDBLT_WAIT | DDBLT_KEYSRC);
    return;
  }
  bool touched = false;
  // In the intro the sign is only drawn.
  if (playMode == 1 && localPlayerIndex >= 0 && localPlayerIndex < PLAYER_COUNT) {
    const ActorRecord& local = players[localPlayerIndex];
    const RECT playerBox{local.x, local.y, local.x + 16, local.y + 16};
    RECT overlap;
    touched = IntersectRect(&overlap, &playerBox, &signBox) != 0;
  }

  if (touched) {
    helpSignShown = 1;
    ClearSurface(signBannerSurface, 0);
    DrawRectOutline(1, 1, BANNER_WIDTH - 1, BANNER_HEIGHT - 1, 1, BANNER_FRAME_GREEN,
                    signBannerSurface);
    DrawBitmapTextCentred(sign.text, BANNER_WIDTH / 2, 0, signBannerSurface);
    if (++helpSignBannerY > BANNER_LOWEST_Y) helpSignBannerY = BANNER_LOWEST_Y;
  }

  // The banner shows while any of it lies in the field; above the field's
  // top only its lower rows show.
  const int y = helpSignBannerY;
  if (y + BANNER_HEIGHT > 0) {
    const int cut = y < 0 ? -y : 0;
    BlitOrRestore(backSurface,
                  RECT{BANNER_LEFT, y + cut, BANNER_LEFT + BANNER_WIDTH, y + BANNER_HEIGHT},
                  signBannerSurface, RECT{0, cut, BANNER_WIDTH, BANNER_HEIGHT}, DDBLT_WAIT);
  }

  BlitOrRestore(backSurface, signBox, signImage, RECT{0, 0, 16, 16}, DDBLT_WAIT | DDBLT_KEYSRC);
}

void ResetMessageLog() { messageLog = MessageLog{}; }
