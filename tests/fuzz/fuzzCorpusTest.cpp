// The fuzz targets' regression corpus (fuzz/regressions/<target>/: every
// input a fuzzer once found a fault with) and their seeds, fed through the
// same entry points the fuzzers use, inside the game as they start it. A
// failed check of a target fails the test with the input's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzTargets.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> failures;

void RecordFailure(const char* file, int line, const std::string& message) {
  failures.push_back(std::string(file) + ":" + std::to_string(line) + ": " + message);
}

class FuzzCorpusTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    saved_ = fuzz::fuzzCheckFailed;
    fuzz::fuzzCheckFailed = RecordFailure;
    failures.clear();
    fuzz::StartFuzzGame(fuzz::BuildRunDir());
  }
  void TearDown() override {
    fuzz::StopFuzzGame();
    fuzz::fuzzCheckFailed = saved_;
  }

  static const fuzz::FuzzTarget& Target() { return fuzz::fuzzTargets[GetParam()]; }

  static void Run(const std::string& what, const std::string& bytes) {
    failures.clear();
    Target().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (const std::string& failure : failures) ADD_FAILURE() << what << ": " << failure;
  }

 private:
  void (*saved_)(const char*, int, const std::string&) = nullptr;
};

TEST_P(FuzzCorpusTest, RegressionInputsAndSeedsPassEveryCheck) {
  const fs::path folder = fs::path(OREVAULT_FUZZ_DIR) / "regressions" / Target().name;
  std::vector<fs::path> inputs;
  if (fs::is_directory(folder)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) Run(input.filename().string(), fuzz::ReadWholeFile(input));

  fuzz::FuzzSeeds seeds;
  fuzz::ResetForInput();
  Target().seeds(seeds);
  EXPECT_FALSE(seeds.empty());
  for (const fuzz::FuzzSeed& seed : seeds) Run("seed " + seed.name, seed.bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzCorpusTest, ::testing::Range(0, fuzz::fuzzTargetCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(fuzz::fuzzTargets[param.param].name);
                         });

}  // namespace
