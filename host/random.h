// The one pseudo-random generator of the game, the classic C runtime's:
// values 0..32767 from a 32-bit linear congruential state.
#pragma once

void SeedRandom(unsigned int seed);
int RandomNumber();
