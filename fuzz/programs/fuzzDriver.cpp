// The libFuzzer program of one target, named by OREVAULT_FUZZ_TARGET: the
// game starts once, then every input goes through the target.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzTargets.h"

namespace {

const fuzz::FuzzTarget* target = nullptr;

// The game runs in a working directory of its own, so the folders and
// files named on the command line are made absolute before it moves
// there, and crash reports land where the program was started.
std::vector<std::string> arguments;
std::vector<char*> argumentPointers;

std::string Absolute(const std::string& path) {
  return path.empty() ? path : std::filesystem::absolute(path).string();
}

void AnchorArguments(int* argc, char*** argv) {
  const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                   "-features_dir=", "-merge_control_file=", "-seed_inputs="};
  bool artifactPrefix = false;
  for (int i = 0; i < *argc; ++i) {
    std::string argument = (*argv)[i];
    if (i > 0 && !argument.empty() && argument[0] != '-') {
      argument = Absolute(argument);
    } else {
      for (const char* flag : pathFlags) {
        const std::string prefix = flag;
        if (argument.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string value = argument.substr(prefix.size());
        const bool folder = prefix == "-artifact_prefix=" && !value.empty() && value.back() == '/';
        argument = prefix + Absolute(value) + (folder ? "/" : "");
        if (prefix == "-artifact_prefix=") artifactPrefix = true;
      }
    }
    arguments.push_back(argument);
  }
  if (!artifactPrefix) arguments.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
  for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
  argumentPointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = argumentPointers.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  target = fuzz::FindFuzzTarget(OREVAULT_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "No fuzz target named %s\n", OREVAULT_FUZZ_TARGET);
    std::exit(1);
  }
  AnchorArguments(argc, argv);
  fuzz::StartFuzzGame(fuzz::BuildRunDir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  return target->run(data, size);
}
