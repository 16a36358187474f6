// The generator's hand-made 5 x 7 pixel font, for the words baked into
// buttons, panels and titles. Lower-case letters are drawn as capitals.
#pragma once

#include <string>

#include "tools/assetGen/canvas.h"

namespace assetGen {

constexpr int kGlyphHeight = 7;

// Width in pixels of a text at the given scale (one pixel of space, scaled,
// between letters).
int TextWidth(const std::string& text, int scale = 1);

// Draws the text with its top-left corner at (x, y).
void DrawText(Canvas& canvas, int x, int y, const std::string& text, Rgb colour, int scale = 1);
void DrawTextCentred(Canvas& canvas, int centreX, int y, const std::string& text, Rgb colour,
                     int scale = 1);
// Centred, with a one-pixel (scaled) drop shadow to the lower right.
void DrawTextShadowed(Canvas& canvas, int centreX, int y, const std::string& text, Rgb colour,
                      Rgb shadow, int scale = 1);
// Text that climbs to the right: every pixel column sits `rise` pixels
// higher than the one before it. (x, y) is the top-left of the first letter.
void DrawTextSlanted(Canvas& canvas, int x, int y, const std::string& text, Rgb colour,
                     double rise);

}  // namespace assetGen
