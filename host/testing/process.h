// Test support for the process list.
#pragma once

namespace host {

// Where the process list is read from ("/proc" until set).
void SetProcessRoot(const char* root);

}  // namespace host
