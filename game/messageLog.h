// The message log, the small text panel in the left column of the play
// screen where events are announced, and the help signs' play side: while
// the local player touches a sign, a banner with its text slides into the
// top of the field.
#pragma once

#include <cstdint>

struct HelpSign;

// The text itself lives only as pixels in messageLogSurface (144 x 184), of
// which the panel shows the top-left 133 x 173.
struct MessageLog {
  std::int32_t displayTimer;  // frames before the panel starts scrolling
  std::int32_t scrollTick;    // frames since the last one-pixel scroll, 0-2
  std::int32_t lineY;         // y in messageLogSurface of the next line; 0 or more
};

extern MessageLog messageLog;

// Width at which a message is wrapped.
constexpr int LOG_WRAP_WIDTH = 120;
// Kill and death announcements start no higher than the middle of the panel.
constexpr int LOG_ANNOUNCE_MIN_Y = 80;

// Writes the text word-wrapped into the panel, below the previous message,
// and holds the panel still for 100 frames.
void AddLogMessage(MessageLog& log, const char* text);
// What the kill and death announcements do: raise lineY to at least
// LOG_ANNOUNCE_MIN_Y, then AddLogMessage.
void AddLogAnnouncement(MessageLog& log, const char* text);
// Moves the panel's contents up by n pixels.
void ScrollLogPanel(MessageLog& log, int n);
// One frame of the panel: timer and scrolling, then draws it on backSurface
// at (12, 298).
void TickLogPanel(MessageLog& log);

// One frame of one used help sign: while playing, the local player touching
// it rebuilds and slides down the banner; the banner and the sign are drawn.
void UpdateHelpSign(HelpSign& sign);

// The message log empty and hidden.
void ResetMessageLog();
