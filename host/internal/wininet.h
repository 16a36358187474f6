// What the internet layer holds, for the host's own test support.
#pragma once

namespace host::internal {

// Internet handles open now (sessions, connections, requests).
int CountOpenInternetHandles();

}  // namespace host::internal
