// What the windowing layer holds, for the host's own test support.
#pragma once

#include <string>
#include <vector>

namespace host {

// A message box shown: caption, then text.
struct MessageBoxRecord {
  std::string caption;
  std::string text;
};

namespace internal {

// Every message box shown, in order.
std::vector<MessageBoxRecord>& MessageBoxLog();

}  // namespace internal
}  // namespace host
