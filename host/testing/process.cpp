/*
 * Overwrites the shared process root, which later calls can replace again.
 */
#include "host/testing/process.h"

#include "host/internal/process.h"

void host::SetProcessRoot(const char* root) { internal::ProcessRoot() = root; }
