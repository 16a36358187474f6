// Writes the seed corpus of every fuzz target, made by the game's own
// writers and from the shipped files, into <folder>/<target>/.
#include <cstdio>
#include <filesystem>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzTargets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = fs::absolute(argv[1]);
  fuzz::StartFuzzGame(fuzz::BuildRunDir());
  for (int i = 0; i < fuzz::fuzzTargetCount; ++i) {
    const fuzz::FuzzTarget& target = fuzz::fuzzTargets[i];
    fuzz::FuzzSeeds seeds;
    fuzz::ResetForInput();
    target.seeds(seeds);
    const fs::path folder = out / target.name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fuzz::FuzzSeed& seed : seeds) fuzz::WriteWholeFile(folder / seed.name, seed.bytes);
    std::printf("%-12s %zu seeds\n", target.name, seeds.size());
  }
  fuzz::StopFuzzGame();
  return 0;
}
