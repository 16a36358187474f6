// The cheats shop: the fifteen cheats with their state, price and
// description, where banked gold buys a cheat and a bought one is switched
// on or off. Laid out on the top-left 640 x 480 of the display.
#pragma once

#include "frontend/cheats.h"
#include "host/winTypes.h"

// The shop keeps the cursor's top-left corner within 0..624 x 0..464.
constexpr int SHOP_CURSOR_MAX_X = 624;
constexpr int SHOP_CURSOR_MAX_Y = 464;

// The one-line description of each cheat, by CheatId.
extern const char* const cheatDescriptions[CHEAT_COUNT];

// The status text of a cheat in state `state` costing `cost` with `gold`
// banked: "ON", "BUY!", "Not enough gold" or "OFF".
const char* CheatStatusText(int state, int cost, int gold);

// The clickable status rectangle of row `row` (0..14).
RECT CheatStatusRect(int row);

// Spends the price of cheat `id`, one gold piece at a time with the gold
// line counting down on the visible surface and the coin sound playing,
// then marks the cheat bought (off) and saves. Blocks for 5 ms a piece.
void BuyCheat(int id);

// One frame of the shop. Returns 0.
int RunCheatsShop();
