// Writes a canvas as a 24-bit uncompressed bottom-up BMP file.
#pragma once

#include <string>

#include "tools/assetGen/canvas.h"

namespace assetGen {

// Transparent pixels are written pure black (the game's colour key); any
// other colour that would turn into the key when cut down to 5:6:5 is written
// as (0, 0, 8), which the game sees as its opaque black, the value 1.
bool WriteBmp(const std::string& path, const Canvas& canvas);

}  // namespace assetGen
