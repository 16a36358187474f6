// What the process layer holds, for the host's own test support.
#pragma once

#include <string>

namespace host::internal {

// Where the process list is read from: "/proc".
std::string& ProcessRoot();

}  // namespace host::internal
