// The process list the "wait" start looks through for the updater, read
// from a process folder made of the input (as /proc shows processes: a
// numeric folder per process with its command line, its name and its
// state). The updater counts as running exactly when some process that has
// not ended runs "Freshgate.exe", as its program or as the script its
// interpreter runs; every process is asked the same way on its own.
//
// Input: processes, each: a 32-bit id, a state byte (bit 0 ended, bit 1 no
// name file), then its command line and its name, each a length byte and
// that many bytes.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "host/testing/process.h"
#include "online/updates.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* UPDATER = "Freshgate.exe";
constexpr int MAX_PROCESSES = 24;

struct FakeProcess {
  unsigned int id;
  bool ended;
  bool named;
  std::string commandLine;
  std::string name;
};

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Word `index` of a command line of NUL-separated words, "" past its end.
std::string Word(const std::string& commandLine, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t end = commandLine.find('\0', start);
    if (end == std::string::npos) return "";
    start = end + 1;
  }
  if (start >= commandLine.size()) return "";
  return commandLine.substr(start, commandLine.find('\0', start) - start);
}

std::string CString(const std::string& text) { return text.substr(0, std::min(text.size(), text.find('\0'))); }

bool RunsUpdater(const FakeProcess& p) {
  if (p.ended || !p.named) return false;
  const std::string program = Word(p.commandLine, 0);
  std::string name = program.empty() ? p.name : BaseName(program);
  name = CString(name.substr(0, 259));
  const std::string argument = CString(BaseName(Word(p.commandLine, 1)).substr(0, 259));
  return name == UPDATER || argument == UPDATER;
}

}  // namespace

int FuzzProcessList(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const fs::path root = FuzzWorkDir() / "processes";
  std::error_code error;
  fs::create_directory(root, error);
  std::vector<FakeProcess> processes;
  for (int i = 0; i < MAX_PROCESSES && !in.Empty(); ++i) {
    FakeProcess p;
    p.id = static_cast<unsigned int>(in.I32());
    const std::uint8_t state = in.Byte();
    p.ended = (state & 1) != 0;
    p.named = (state & 2) == 0;
    p.commandLine = in.Bytes(in.Byte());
    p.name = in.Bytes(in.Byte());
    // A process's name as the system keeps it: one line, no NUL.
    for (char& c : p.name) {
      if (c == '\n' || c == '\0') c = '_';
    }
    const fs::path folder = root / std::to_string(p.id);
    if (fs::exists(folder, error)) continue;
    fs::create_directory(folder, error);
    WriteWholeFile(folder / "cmdline", p.commandLine);
    if (p.named) WriteWholeFile(folder / "comm", p.name + "\n");
    WriteWholeFile(folder / "stat", std::to_string(p.id) + " (" + p.name + ") " + (p.ended ? "Z" : "S") + " 1 1 1");
    processes.push_back(p);
  }
  // What a process folder also holds besides processes.
  fs::create_directory(root / "self", error);
  WriteWholeFile(root / "uptime", "1.0 1.0");

  host::SetProcessRoot(root.c_str());
  bool anyUpdater = false;
  for (const FakeProcess& p : processes) {
    const bool updater = RunsUpdater(p);
    anyUpdater = anyUpdater || updater;
    FUZZ_CHECK(IsUpdaterProcess(p.id) == (updater ? 1 : 0), "process " + std::to_string(p.id) + " is " +
                                                               (updater ? "not " : "") + "taken for the updater");
  }
  FUZZ_CHECK(IsUpdaterRunning() == (anyUpdater ? 1 : 0), "the updater is seen running wrongly");
  host::SetProcessRoot("/proc");
  return 0;
}

void ProcessListSeeds(FuzzSeeds& out) {
  auto process = [](FuzzInputWriter& w, unsigned int id, int state, const std::string& commandLine, const std::string& name) {
    w.I32(static_cast<std::int32_t>(id)).Byte(state).Byte(static_cast<int>(commandLine.size())).Text(commandLine);
    w.Byte(static_cast<int>(name.size())).Text(name);
  };
  FuzzInputWriter running;
  process(running, 1, 0, std::string("/sbin/init\0", 11), "systemd");
  process(running, 4242, 0, std::string("./Freshgate.exe\0", 16), "Freshgate.exe");
  out.push_back({"updater-runs", running.bytes()});
  FuzzInputWriter script;
  process(script, 77, 0, std::string("/usr/bin/python3\0/opt/game/Freshgate.exe\0--wait\0", 48), "python3");
  process(script, 78, 1, std::string("Freshgate.exe\0", 14), "Freshgate.exe");
  out.push_back({"script-and-ended", script.bytes()});
  FuzzInputWriter others;
  process(others, 9, 0, std::string("freshgate.exe\0", 14), "freshgate.exe");
  process(others, 10, 0, "", "kworker/0:1");
  process(others, 11, 2, std::string("bash\0", 5), "");
  out.push_back({"no-updater", others.bytes()});
}

}  // namespace fuzz
