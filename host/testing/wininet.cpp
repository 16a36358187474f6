/*
 * Passes on the internet layer's own count of open handles.
 */
#include "host/testing/wininet.h"

#include "host/internal/wininet.h"

int host::OpenInternetHandleCount() { return internal::CountOpenInternetHandles(); }
