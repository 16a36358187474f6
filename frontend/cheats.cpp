/*
 * Supplies the shop's prices and names as two arrays indexed by CheatId; entry 5 of each is
 * Invincibility at 1000 gold, so reorder them together.
 */
#include "frontend/cheats.h"

const int CHEAT_COSTS[CHEAT_COUNT] = {199, 150, 175, 375, 395, 1000, 205, 316,
                                      50,  50,  55,  200, 145, 550,  225};

const char* const cheatNames[CHEAT_COUNT] = {
    "SP Turbo Mode",    "Fast Enemies",  "Psycho Enemies", "Infinite Bombs",
    "Super Bomb Mode",  "Invincibility", "Dig Anything",   "The Endless Rope",
    "Stretchy Man",     "Little People", "Random Sounds",  "Chipmunk Mode",
    "Blaster Master",   "Freel(o)adder", "Ghost Mode",
};
