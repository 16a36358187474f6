// Writes every bitmap and sound the game loads into the directory given.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "tools/assetGen/assets.h"
#include "tools/assetGen/bmpWriter.h"
#include "tools/assetGen/wavWriter.h"

namespace assetGen {

// Runs the picture and sound makers in turn and turns failed writes into the exit code. Image and
// Sound report a failed write and carry on, adding to failures_, which main reads at the end.
// Image also keeps a copy of each canvas, even one that could not be written, so that Picture can
// serve it to later makers.
void AssetOutput::Image(const std::string& fileName, const Canvas& canvas) {
  if (!WriteBmp((directory_ / fileName).string(), canvas)) {
    std::fprintf(stderr, "makeAssets: cannot write %s\n", fileName.c_str());
    ++failures_;
  }
  pictures_.insert_or_assign(fileName, canvas);
}

void AssetOutput::Sound(const std::string& fileName, const std::vector<double>& samples) {
  if (!WriteWave((directory_ / fileName).string(), samples)) {
    std::fprintf(stderr, "makeAssets: cannot write %s\n", fileName.c_str());
    ++failures_;
  }
}

const Canvas& AssetOutput::Picture(const std::string& fileName) const {
  auto it = pictures_.find(fileName);
  if (it == pictures_.end()) throw std::logic_error("picture made later than its user: " + fileName);
  return it->second;
}

}  // namespace assetGen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeAssets <run directory>\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  assetGen::AssetOutput out(dir);
  // The order matters: MpIcons asks Picture for playerAnim2.bmp and enemyAnim.bmp, so both must
  // exist before MakeItems runs.
  assetGen::MakeCharacters(out);
  assetGen::MakeTiles(out);
  assetGen::MakeItems(out);
  assetGen::MakeWorlds(out);
  assetGen::MakeInterface(out);
  assetGen::MakeSounds(out);
  return out.failures() == 0 ? 0 : 1;
}
