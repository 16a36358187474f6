// Test support for the internet layer.
#pragma once

namespace host {

// How many internet handles are open (sessions, connections, requests).
int OpenInternetHandleCount();

}  // namespace host
