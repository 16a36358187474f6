#include "host/timer.h"

#include <chrono>
#include <thread>

#include "host/presenter.h"

DWORD timeGetTime() {
  return static_cast<DWORD>(static_cast<unsigned long long>(host::NowMs()));
}

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
