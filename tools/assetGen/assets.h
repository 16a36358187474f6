// The generator's sheets by theme, and the place they are written to.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/assetGen/canvas.h"

namespace assetGen {

// Writes the files into one directory and keeps every picture, so that a
// later sheet can show an earlier one (the editor's brush buttons do).
class AssetOutput {
 public:
  explicit AssetOutput(std::filesystem::path directory) : directory_(std::move(directory)) {}

  void Image(const std::string& fileName, const Canvas& canvas);
  void Sound(const std::string& fileName, const std::vector<double>& samples);
  const Canvas& Picture(const std::string& fileName) const;
  int failures() const { return failures_; }

 private:
  std::filesystem::path directory_;
  std::map<std::string, Canvas> pictures_;
  int failures_ = 0;
};

void MakeCharacters(AssetOutput& out);  // player skins, enemies
void MakeTiles(AssetOutput& out);       // tile sheet, animated tiles, gold ladder
void MakeItems(AssetOutput& out);       // pickups, bombs, blasts, carts, teleports ...
void MakeWorlds(AssetOutput& out);      // level and menu backgrounds
void MakeInterface(AssetOutput& out);   // cursor, buttons, panels, borders, markers
void MakeSounds(AssetOutput& out);      // the effects and the shop's coin loop

}  // namespace assetGen
