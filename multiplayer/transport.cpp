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
#include "platform/display.h"
#include "platform/text.h"

int playerWaitsInLobby[4] = {};
char hostName[80] = "";
char hostAddressText[80] = "";

SOCKET mainSocket = INVALID_SOCKET;
SOCKET clientSockets[4] = {INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET};
BYTE recvBuffer[4][NET_RECV_BUFFER_SIZE] = {};
int recvLength[4] = {};

void (*netFrameWatcher)(int connection, BYTE kind, const BYTE* payload, DWORD length) = nullptr;

namespace {

constexpr COLORREF ERROR_RED = 255;
constexpr DWORD ERROR_PAUSE_MS = 1500;
constexpr const char* FALLBACK_LAN_ADDRESS = "127.0.0.1";

// The events each kind of socket is selected for.
constexpr long LISTEN_EVENTS = FD_READ | FD_ACCEPT | FD_CLOSE;
constexpr long CLIENT_EVENTS = FD_READ | FD_CONNECT | FD_CLOSE;
constexpr long ACCEPTED_EVENTS = FD_READ | FD_WRITE | FD_CLOSE;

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

// The connection behind a receive buffer: 0 is a client's link to the host,
// 1-3 the host's client slots.
SOCKET& ConnectionSocket(int connection) {
  return connection == 0 ? mainSocket : clientSockets[connection];
}

bool IsSessionSocket(SOCKET s) {
  if (s == INVALID_SOCKET) return false;
  if (s == mainSocket) return true;
  for (int slot = 1; slot <= 3; ++slot) {
    if (clientSockets[slot] == s) return true;
  }
  return false;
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
  // The socket of a client that left this slot is closed now that the slot
  // is taken again; a new connection starts with an empty buffer.
  if (clientSockets[slot] != INVALID_SOCKET) closesocket(clientSockets[slot]);
  clientSockets[slot] = s;
  ClearReceiveBuffer(slot);
  if (inLobby == 1) {
    AddChatLine("A user has connected via WinSock.");
    // The welcome that marks the slot connected (WelcomeNewClient) goes
    // here once the session messages are built.
  } else {
    playerWaitsInLobby[slot] = 1;
  }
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
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
  mainSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (mainSocket == INVALID_SOCKET) ShowSocketError("Error:  Error creating socket.", 50);
  WSAAsyncSelect(mainSocket, mainWindow, WM_NET_EVENT, LISTEN_EVENTS);
  if (netIsHost != 1) return 0;
  SetStreamOptions(mainSocket);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(NET_PORT);
  address.sin_addr.s_addr = INADDR_ANY;
  if (bind(mainSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ==
      SOCKET_ERROR) {
    ShowSocketError("Error:  Could not bind socket.", 70);
    CloseNetSession();
  }
  if (listen(mainSocket, NET_LISTEN_BACKLOG) == SOCKET_ERROR) ShowSocketError("Error...", 90);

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
  connecting = 1;
  connectStartTime = timeGetTime();
  ClearSurface(frontSurface, 0);

  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
  mainSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (mainSocket == INVALID_SOCKET) ShowSocketError("Error:  Error creating socket.", 50);
  WSAAsyncSelect(mainSocket, mainWindow, WM_NET_EVENT, CLIENT_EVENTS);
  // A new connection starts with an empty buffer.
  ClearReceiveBuffer(0);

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

int FlushNetQueue(int target) {
  if (sendQueueLength <= 0) return 0;
  const int length = sendQueueLength > NET_SEND_QUEUE_SIZE ? NET_SEND_QUEUE_SIZE : sendQueueLength;
  if (netIsHost == 1) {
    if (target == FLUSH_ALL_CLIENTS) {
      for (int slot = 1; slot <= 3; ++slot) {
        if (players[slot].connected != 0) SendNetBytes(clientSockets[slot], sendQueue, length);
      }
    } else if (target >= 1 && target <= 3) {
      SendNetBytes(clientSockets[target], sendQueue, length);
    }
  } else {
    SendNetBytes(mainSocket, sendQueue, length);
  }
  std::memset(sendQueue, 0, sizeof(sendQueue));
  sendQueueLength = 0;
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

  if (doReceive != 0 && held < NET_RECV_BUFFER_SIZE) {
    const int got = recv(ConnectionSocket(connection), reinterpret_cast<char*>(buffer + held),
                         NET_RECV_BUFFER_SIZE - held, 0);
    if (got == SOCKET_ERROR) return 1;
    if (got > 0 && got <= NET_RECV_BUFFER_SIZE - held) held += got;
  }

  int handled = 0;
  NetFrame frame;
  while (ReadNetFrame(buffer, held, &frame)) {
    const int frameSize = netHeaderSize + static_cast<int>(frame.length);
    std::unique_ptr<BYTE[]> payload(new BYTE[frame.length]);
    if (frame.length > 0) std::memcpy(payload.get(), frame.payload, frame.length);
    // The frame leaves the buffer before it is handled, so the handler sees
    // a buffer that holds only what follows it.
    const int before = held;
    std::memmove(buffer, buffer + frameSize, static_cast<std::size_t>(before - frameSize));
    std::memset(buffer + before - frameSize, 0, static_cast<std::size_t>(frameSize));
    held = before - frameSize;
    if (netFrameWatcher != nullptr) netFrameWatcher(connection, frame.kind, payload.get(), frame.length);
    HandleNetMessage(frame.kind, payload.get(), frame.length);
    handled = 1;
  }

  if (held >= NET_RECV_BUFFER_SIZE) {
    // Full, and its first frame still incomplete: it declares more than the
    // buffer can ever hold, and the stream can never move on.
    SOCKET& s = ConnectionSocket(connection);
    closesocket(s);
    s = INVALID_SOCKET;
    ClearReceiveBuffer(connection);
  }
  return handled ? 0 : 1;
}

void CloseNetSession() {
  closesocket(mainSocket);
  mainSocket = INVALID_SOCKET;
  if (netIsHost == 1) {
    for (int slot = 1; slot <= 3; ++slot) {
      if (players[slot].connected == 0) continue;
      closesocket(clientSockets[slot]);
      clientSockets[slot] = INVALID_SOCKET;
    }
  }
  netInGame = 0;
  WSACleanup();
}

LRESULT OnNetEvent(HWND window, WPARAM wParam, LPARAM lParam) {
  const SOCKET s = static_cast<SOCKET>(wParam);
  if (WSAGETSELECTERROR(lParam) != 0) {
    // A refused connect, a reset connection: WinSock is ended for this
    // instance. An event of a socket the session no longer holds (posted
    // before it was closed) ends nothing.
    if (IsSessionSocket(s)) WSACleanup();
    return 0;
  }
  switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ:
      for (int slot = 1; slot <= 3; ++slot) ReceiveNetMessages(1, slot);
      break;
    case FD_ACCEPT:
      AcceptClient();
      break;
    case FD_CONNECT:
      // Only the attempt still running counts: one abandoned by the connect
      // countdown was closed, and its late news must not open the lobby.
      if (s == mainSocket) {
        netInGame = 1;
        inLobby = 1;
        BeginMenuTransition(MENU_LOBBY);
      }
      break;
    default:  // FD_CLOSE, FD_WRITE: nothing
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
}
