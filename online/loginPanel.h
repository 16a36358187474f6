// The login panel of the multiplayer page: name and password fields, the
// login or logout button and the failure notice.
#pragma once

// Panel layout relative to its origin.
constexpr int LOGIN_FIELD_WIDTH = 180;
constexpr int LOGIN_FIELD_HEIGHT = 20;
constexpr int LOGIN_PASSWORD_TOP = 25;
// A field takes a character only while it holds fewer than this many...
constexpr int LOGIN_FIELD_MAX_CHARS = 16;
// ...and only when the text with it stays narrower than this.
constexpr int LOGIN_FIELD_MAX_WIDTH = 280;

// Draws and handles the panel with its top-left corner at (x, y) for one
// frame: clicks, TAB and Enter, typing and backspace, the login itself and
// logging out. Returns 0.
int DrawLoginPanel(int x, int y);
