/*
 * Forwards test requests to the socket layer, which holds all the state.
 */
#include "host/testing/winsock.h"

#include "host/internal/winsock.h"

int host::OpenSocketCount() { return internal::CountOpenSockets(); }
void host::SetPortVirtualisation(bool on) { internal::VirtualisePorts(on); }
int host::ActualPort(int port) { return internal::BoundPortOf(port); }

void host::ResetSockets() {
  // Sockets are closed first, so any error that closing leaves behind is cleared as well.
  internal::CloseAllSockets();
  internal::SocketStartups() = 0;
  internal::SocketLastError() = 0;
}

void host::MapPort(int port, int actual) { internal::MapVirtualPort(port, actual); }
