#include "multiplayer/transport.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/modes.h"
#include "frontend/mainMenu.h"
#include "game/actor.h"
#include "host/timer.h"
#include "multiplayer/chat.h"
#include "multiplayer/messages.h"
#include "multiplayer/session.h"
#include "multiplayer/slashCommands.h"
#include "platform/display.h"
#include "platform/text.h"

char hostName[80] = "";
char hostAddressText[80] = "";

SOCKET mainSocket = INVALID_SOCKET;
SOCKET clientSockets[4] = {INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET};
BYTE recvBuffer[4][NET_RECV_BUFFER_SIZE] = {};
int recvLength[4] = {};
BYTE pendingSend[4][NET_PENDING_SEND_SIZE] = {};
int pendingSendLength[4] = {};
int winsockStarted = 0;

void (*netFrameHandler)(BYTE kind, const BYTE* payload, DWORD length, int slot) = HandleNetMessage;

namespace {

constexpr COLORREF ERROR_RED = 255;
constexpr DWORD ERROR_PAUSE_MS = 1500;
constexpr const char* FALLBACK_LAN_ADDRESS = "127.0.0.1";

// The events each kind of socket is selected for.
constexpr long LISTEN_EVENTS = FD_READ | FD_ACCEPT | FD_CLOSE;
constexpr long CLIENT_EVENTS = FD_READ | FD_CONNECT | FD_CLOSE;
constexpr long ACCEPTED_EVENTS = FD_READ | FD_WRITE | FD_CLOSE;

// Connections closed in the middle of a step (a flush, a read, a relay),
// whose meaning for the session is handled once that step is done, so that
// what it does (chat lines, a queued "/quit") never runs inside a flush of
// the very queue it would add to.
int connectionLost[4] = {};

void ShowSocketError(const char* text, int y) {
  DrawGdiText(text, 50, y, ERROR_RED, frontSurface);
  Sleep(ERROR_PAUSE_MS);
}

// Every socket of the session is set alike. TCP option 5 with the value 1
// would be TCP_MAXRT on Windows: a 1-second retransmission limit, dropping a
// connection at the first stall of a second. What a game that sends its
// small frames once a pass needs is for them to leave at once, so Nagle's
// delay is turned off instead.
void SetStreamOptions(SOCKET s) {
  const int one = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof(one));
}

void ClearReceiveBuffer(int connection) {
  std::memset(recvBuffer[connection], 0, sizeof(recvBuffer[connection]));
  recvLength[connection] = 0;
}

void ClearPendingSend(int connection) {
  std::memset(pendingSend[connection], 0, sizeof(pendingSend[connection]));
  pendingSendLength[connection] = 0;
}

DWORD GetLittleEndian32(const BYTE* at) {
  return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) |
         (static_cast<DWORD>(at[2]) << 16) | (static_cast<DWORD>(at[3]) << 24);
}

bool IsDottedIPv4(const char* text) {
  int dots = 0;
  int digits = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '.') {
      if (digits == 0) return false;
      ++dots;
      digits = 0;
    } else if (*c >= '0' && *c <= '9') {
      if (++digits > 3) return false;
    } else {
      return false;
    }
  }
  return dots == 3 && digits > 0;
}

// The connection behind a buffer: 0 is a client's link to the host, 1-3 the
// host's client slots.
SOCKET& ConnectionSocket(int connection) {
  return connection == 0 ? mainSocket : clientSockets[connection];
}

// The connection (0-3) a socket of the session is, -1 for any other: the
// host's listener is none of them.
int ConnectionOf(SOCKET s) {
  if (s == INVALID_SOCKET) return -1;
  if (netIsHost == 1) {
    for (int slot = 1; slot <= 3; ++slot) {
      if (clientSockets[slot] == s) return slot;
    }
    return -1;
  }
  return s == mainSocket ? 0 : -1;
}

// Sends what fits now; returns the number of bytes the connection took, or
// -1 when it reported an error other than having no room.
int SendWhatFits(SOCKET s, const BYTE* bytes, int length) {
  int sent = 0;
  while (sent < length) {
    const int n = send(s, reinterpret_cast<const char*>(bytes + sent), length - sent, 0);
    if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK ? sent : -1;
    if (n <= 0) break;
    sent += n;
  }
  return sent;
}

// Sends the bytes a connection still owes from earlier sends. Returns
// whether the connection is still up.
bool DrainPendingSend(int connection) {
  int& held = pendingSendLength[connection];
  if (held <= 0) return true;
  const int sent = SendWhatFits(ConnectionSocket(connection), pendingSend[connection], held);
  if (sent < 0) {
    DropConnection(connection);
    return false;
  }
  BYTE* buffer = pendingSend[connection];
  std::memmove(buffer, buffer + sent, static_cast<std::size_t>(held - sent));
  std::memset(buffer + held - sent, 0, static_cast<std::size_t>(sent));
  held -= sent;
  return true;
}

// FD_ACCEPT: the pending connection goes into the first free slot. A slot
// is free when its player is not connected and no accepted client waits in
// it to be welcomed, so a second connection during a match never takes the
// socket of one that waits. With no slot free the connection is accepted
// and closed at once: the client learns it was refused, and the next
// pending connection is announced again.
void AcceptClient() {
  int slot = 0;
  for (int k = 1; k <= 3 && slot == 0; ++k) {
    if (players[k].connected == 0 && playerWaitsInLobby[k] == 0) slot = k;
  }
  const SOCKET s = accept(mainSocket, nullptr, nullptr);
  if (s == INVALID_SOCKET) return;
  if (slot == 0) {
    closesocket(s);
    return;
  }
  WSAAsyncSelect(s, mainWindow, WM_NET_EVENT, ACCEPTED_EVENTS);
  SetStreamOptions(s);
  // A socket still held for this slot belongs to a client gone before; a
  // new connection starts with empty buffers.
  if (clientSockets[slot] != INVALID_SOCKET) closesocket(clientSockets[slot]);
  clientSockets[slot] = s;
  ClearReceiveBuffer(slot);
  ClearPendingSend(slot);
  connectionLost[slot] = 0;
  if (inLobby == 1) {
    AddChatLine("A user has connected via WinSock.");
    WelcomeNewClient(slot);
  } else {
    playerWaitsInLobby[slot] = 1;
  }
}

// WinSock started and the session's main socket made, its events selected
// for the game window. A socket that cannot be made is shown for a moment
// and ends the session again: false.
bool OpenMainSocket(long events) {
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
  winsockStarted = 1;
  mainSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (mainSocket == INVALID_SOCKET) {
    ShowSocketError("Error:  Error creating socket.", 50);
    CloseNetSession();
    return false;
  }
  WSAAsyncSelect(mainSocket, mainWindow, WM_NET_EVENT, events);
  return true;
}

// A connection of the session reported an error, or its peer closed it.
// What was still received is handled first (a quit notice may be there).
void EndConnection(int connection) {
  if (ConnectionSocket(connection) == INVALID_SOCKET) return;
  ReceiveNetMessages(1, connection);
  DropConnection(connection);
}

}  // namespace

void DefaultLanAddress(char* text, std::size_t capacity) {
  if (text == nullptr || capacity == 0) return;
  const char* setting = std::getenv("OREVAULT_LAN_ADDRESS");
  const char* address =
      setting != nullptr && std::strlen(setting) < 16 && IsDottedIPv4(setting) ? setting
                                                                               : FALLBACK_LAN_ADDRESS;
  std::strncpy(text, address, capacity - 1);
  text[capacity - 1] = '\0';
}

int StartHost() {
  // A session still open (a second Launch Host, a host that was a client)
  // is closed first, so its listener and clients are never left behind.
  if (winsockStarted != 0) CloseNetSession();
  if (!OpenMainSocket(LISTEN_EVENTS)) return 1;
  if (netIsHost != 1) return 0;
  SetStreamOptions(mainSocket);
  // Hosting again right after a match: the port's last connections may
  // still wait out their close.
  const int reuse = 1;
  setsockopt(mainSocket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof(reuse));

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(NET_PORT);
  address.sin_addr.s_addr = INADDR_ANY;
  if (bind(mainSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ==
      SOCKET_ERROR) {
    ShowSocketError("Error:  Could not bind socket.", 70);
    CloseNetSession();
    return 1;
  }
  if (listen(mainSocket, NET_LISTEN_BACKLOG) == SOCKET_ERROR) {
    ShowSocketError("Error...", 90);
    CloseNetSession();
    return 1;
  }

  if (gethostname(hostName, sizeof(hostName)) == 0) {
    hostName[sizeof(hostName) - 1] = '\0';
    if (const hostent* entry = gethostbyname(hostName)) {
      for (char** a = entry->h_addr_list; a != nullptr && *a != nullptr; ++a) {
        in_addr each;
        std::memcpy(&each, *a, sizeof(each));
        std::strncpy(hostAddressText, inet_ntoa(each), sizeof(hostAddressText) - 1);
        hostAddressText[sizeof(hostAddressText) - 1] = '\0';
      }
    }
  }
  return 0;
}

int StartClient(char* addressText, std::size_t capacity) {
  if (winsockStarted != 0) CloseNetSession();
  connecting = 1;
  connectStartTime = timeGetTime();
  ClearSurface(frontSurface, 0);

  if (!OpenMainSocket(CLIENT_EVENTS)) return 1;
  // A new connection starts with empty buffers.
  ClearReceiveBuffer(0);
  ClearPendingSend(0);
  connectionLost[0] = 0;

  char fallback[16] = "";
  if (addressText == nullptr || capacity == 0) {
    addressText = fallback;
    capacity = sizeof(fallback);
  }
  if (addressText[0] == '\0') DefaultLanAddress(addressText, capacity);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(NET_PORT);
  address.sin_addr.s_addr = inet_addr(addressText);

  SetStreamOptions(mainSocket);
  // Non-blocking: the connect always reports SOCKET_ERROR while it is under
  // way, so this text shows on every attempt.
  if (connect(mainSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ==
      SOCKET_ERROR) {
    DrawGdiText("Error:  Could not connect?", 50, 70, ERROR_RED, frontSurface);
  }
  DrawBitmapTextCentred("Attempting to connect to game.  Please wait...", 320, 200, frontSurface);
  return 0;
}

bool ReadNetFrame(const BYTE* bytes, int held, NetFrame* frame) {
  if (bytes == nullptr || held < netHeaderSize) return false;
  const DWORD length = GetLittleEndian32(bytes + 1);
  // 5 + length would wrap for a length near 2^32; the room after the header
  // cannot.
  if (length > static_cast<DWORD>(held - netHeaderSize)) return false;
  if (frame != nullptr) *frame = NetFrame{bytes[0], length, bytes + netHeaderSize};
  return true;
}

int SendNetBytes(SOCKET s, const BYTE* bytes, int length) {
  int sent = 0;
  while (sent < length) {
    const int n = send(s, reinterpret_cast<const char*>(bytes + sent), length - sent, 0);
    if (n == SOCKET_ERROR || n <= 0) break;
    sent += n;
  }
  return sent;
}

int ConnectionOpen(int connection) {
  if (connection < 0 || connection > 3) return 0;
  if (netIsHost == 1 && connection == 0) return 0;
  return ConnectionSocket(connection) != INVALID_SOCKET ? 1 : 0;
}

int SendOnConnection(int connection, const BYTE* bytes, int length) {
  if (!ConnectionOpen(connection)) return 0;
  if (bytes == nullptr || length <= 0) return 1;
  if (!DrainPendingSend(connection)) return 0;
  int sent = 0;
  if (pendingSendLength[connection] == 0) {
    sent = SendWhatFits(ConnectionSocket(connection), bytes, length);
    if (sent < 0) {
      DropConnection(connection);
      return 0;
    }
  }
  const int rest = length - sent;
  if (rest == 0) return 1;
  // What the connection could not take waits, behind anything older, for
  // the next flush. A peer that has stopped reading long enough to fill the
  // buffer is lost: a frame is never cut short on the stream.
  if (rest > NET_PENDING_SEND_SIZE - pendingSendLength[connection]) {
    DropConnection(connection);
    return 0;
  }
  std::memcpy(pendingSend[connection] + pendingSendLength[connection], bytes + sent,
              static_cast<std::size_t>(rest));
  pendingSendLength[connection] += rest;
  return 1;
}

void DropConnection(int connection) {
  if (connection < 0 || connection > 3) return;
  SOCKET& s = ConnectionSocket(connection);
  if (s == INVALID_SOCKET) return;
  closesocket(s);
  s = INVALID_SOCKET;
  ClearReceiveBuffer(connection);
  ClearPendingSend(connection);
  connectionLost[connection] = 1;
}

void HandleLostConnections() {
  for (int connection = 0; connection < 4; ++connection) {
    if (connectionLost[connection] == 0) continue;
    connectionLost[connection] = 0;
    if (connection == 0) {
      if (netIsHost != 1) HostConnectionLost();
    } else if (netIsHost == 1) {
      ClientConnectionLost(connection);
    }
  }
}

int FlushNetQueue(int target) {
  const int length = sendQueueLength > NET_SEND_QUEUE_SIZE ? NET_SEND_QUEUE_SIZE : sendQueueLength;
  if (length > 0) {
    if (netIsHost == 1) {
      if (target == FLUSH_ALL_CLIENTS) {
        for (int slot = 1; slot <= 3; ++slot) {
          if (players[slot].connected != 0) SendOnConnection(slot, sendQueue, length);
        }
      } else if (target >= 1 && target <= 3) {
        SendOnConnection(target, sendQueue, length);
      }
    } else {
      SendOnConnection(0, sendQueue, length);
    }
    std::memset(sendQueue, 0, sizeof(sendQueue));
    sendQueueLength = 0;
  } else {
    // Nothing new: what a connection still owes goes out all the same.
    for (int connection = 0; connection < 4; ++connection) {
      if (pendingSendLength[connection] > 0 && ConnectionOpen(connection)) {
        DrainPendingSend(connection);
      }
    }
  }
  HandleLostConnections();
  return 0;
}

int ReceiveNetMessages(int doReceive, int slot) {
  int connection = 0;
  if (netIsHost == 1) {
    if (slot < 1 || slot > 3) return 1;
    connection = slot;
  }
  BYTE* buffer = recvBuffer[connection];
  int& held = recvLength[connection];
  if (held < 0 || held > NET_RECV_BUFFER_SIZE) ClearReceiveBuffer(connection);

  if (doReceive != 0 && ConnectionSocket(connection) != INVALID_SOCKET) {
    const int got = held < NET_RECV_BUFFER_SIZE
                        ? recv(ConnectionSocket(connection), reinterpret_cast<char*>(buffer + held),
                               NET_RECV_BUFFER_SIZE - held, 0)
                        : 0;
    if (got == SOCKET_ERROR) {
      // Nothing waiting ends the call; any other error is a lost
      // connection.
      if (WSAGetLastError() != WSAEWOULDBLOCK) {
        DropConnection(connection);
        HandleLostConnections();
      }
      return 1;
    }
    if (got == 0 && held < NET_RECV_BUFFER_SIZE) {
      // The peer has closed its end: nothing more will come.
      DropConnection(connection);
      HandleLostConnections();
      return 1;
    }
    if (got > 0 && got <= NET_RECV_BUFFER_SIZE - held) held += got;
  }

  int handled = 0;
  NetFrame frame;
  while (held >= netHeaderSize) {
    if (GetLittleEndian32(buffer + 1) > NET_MAX_PAYLOAD) {
      // A frame larger than the buffer can ever hold: the stream can never
      // move on, so the connection is cut as soon as its header is read.
      if (ConnectionSocket(connection) != INVALID_SOCKET) {
        DropConnection(connection);
      } else {
        ClearReceiveBuffer(connection);
      }
      break;
    }
    if (!ReadNetFrame(buffer, held, &frame)) break;
    const int frameSize = netHeaderSize + static_cast<int>(frame.length);
    std::unique_ptr<BYTE[]> payload(new BYTE[frame.length > 0 ? frame.length : 1]);
    if (frame.length > 0) std::memcpy(payload.get(), frame.payload, frame.length);
    // The frame leaves the buffer before it is handled, so the handler sees
    // a buffer that holds only what follows it.
    const int before = held;
    std::memmove(buffer, buffer + frameSize, static_cast<std::size_t>(before - frameSize));
    std::memset(buffer + before - frameSize, 0, static_cast<std::size_t>(frameSize));
    held = before - frameSize;
    const SOCKET from = ConnectionSocket(connection);
    if (netFrameHandler != nullptr) netFrameHandler(frame.kind, payload.get(), frame.length, connection);
    handled = 1;
    // A frame that ended the connection (a quit notice, the session closed
    // meanwhile) leaves nothing more to handle from it.
    if (from != INVALID_SOCKET && ConnectionSocket(connection) != from) {
      ClearReceiveBuffer(connection);
      break;
    }
  }
  HandleLostConnections();
  return handled ? 0 : 1;
}

void CloseNetSession() {
  if (mainSocket != INVALID_SOCKET) closesocket(mainSocket);
  mainSocket = INVALID_SOCKET;
  // Every client connection goes, welcomed or still waiting for its
  // welcome; none of them is a client leaving.
  for (int slot = 1; slot <= 3; ++slot) {
    if (clientSockets[slot] != INVALID_SOCKET) closesocket(clientSockets[slot]);
    clientSockets[slot] = INVALID_SOCKET;
    playerWaitsInLobby[slot] = 0;
  }
  for (int connection = 0; connection < 4; ++connection) {
    ClearPendingSend(connection);
    connectionLost[connection] = 0;
  }
  netInGame = 0;
  // A client's slot number was its session's: the next session learns its
  // own, and a game hosted next is player 1.
  if (netIsHost != 1) localPlayerIndex = 0;
  CloseReceivedMapFile();
  if (winsockStarted != 0) WSACleanup();
  winsockStarted = 0;
}

LRESULT OnNetEvent(HWND window, WPARAM wParam, LPARAM lParam) {
  const SOCKET s = static_cast<SOCKET>(wParam);
  const int event = WSAGETSELECTEVENT(lParam);
  const int connection = ConnectionOf(s);
  if (WSAGETSELECTERROR(lParam) != 0) {
    // A failed connect leaves nothing to keep: its socket goes, and the
    // connect countdown of the menu reports the failure.
    if (event == FD_CONNECT && netIsHost != 1 && s == mainSocket) {
      CloseNetSession();
    } else if (connection >= 0) {
      // A reset connection ends that connection alone: on the host it is
      // that client leaving, on a client the host is lost. An error of the
      // listener, or of a socket the session no longer holds (posted before
      // it was closed), ends nothing.
      EndConnection(connection);
      HandleLostConnections();
    }
    return 0;
  }
  switch (event) {
    case FD_READ:
      for (int slot = 1; slot <= 3; ++slot) ReceiveNetMessages(1, slot);
      break;
    case FD_ACCEPT:
      if (netIsHost == 1 && s == mainSocket) AcceptClient();
      break;
    case FD_CONNECT:
      // Only the attempt still running counts: one abandoned by the connect
      // countdown was closed, and its late news must not open the lobby.
      if (s == mainSocket && netIsHost != 1) {
        netInGame = 1;
        inLobby = 1;
        BeginMenuTransition(MENU_LOBBY);
      }
      break;
    case FD_CLOSE:
      if (connection >= 0) {
        EndConnection(connection);
        HandleLostConnections();
      }
      break;
    case FD_WRITE:
      if (connection >= 0 && pendingSendLength[connection] > 0) {
        DrainPendingSend(connection);
        HandleLostConnections();
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(window, WM_NET_EVENT, wParam, lParam);
}

int ChooseFlushTarget(int isHost, const int clientConnected[3]) {
  if (isHost == 1) {
    for (int slot = 0; slot < 3; ++slot) {
      if (clientConnected[slot] != 0) return FLUSH_ALL_CLIENTS;
    }
    return -1;
  }
  return 0;
}

void FlushPassQueue() {
  const int clientConnected[3] = {players[1].connected, players[2].connected, players[3].connected};
  const int target = ChooseFlushTarget(netIsHost, clientConnected);
  if (target >= 0) FlushNetQueue(target);
}

void ResetTransport() {
  for (int& waits : playerWaitsInLobby) waits = 0;
  hostName[0] = '\0';
  hostAddressText[0] = '\0';
  mainSocket = INVALID_SOCKET;
  for (SOCKET& s : clientSockets) s = INVALID_SOCKET;
  std::memset(recvBuffer, 0, sizeof(recvBuffer));
  for (int& n : recvLength) n = 0;
  std::memset(pendingSend, 0, sizeof(pendingSend));
  for (int& n : pendingSendLength) n = 0;
  for (int& lost : connectionLost) lost = 0;
  winsockStarted = 0;
  netFrameHandler = HandleNetMessage;
}
