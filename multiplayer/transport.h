// The TCP transport of the multiplayer session: socket start-up
// as host or client, the game window's procedure that takes the socket
// events, the acceptance of clients into player slots 1 to 3, the frame
// format, the send queue with its flush, the receive buffers cut into
// frames, and the closing of a session.
#pragma once

#include <cstddef>

#include "host/window.h"
#include "host/winsock.h"

// Socket events arrive as this window message: wParam the socket, lParam
// the event (low word) and its error (high word).
constexpr UINT WM_NET_EVENT = WM_USER + 1;

constexpr unsigned short NET_PORT = 2345;
constexpr int NET_LISTEN_BACKLOG = 5;

// One message on the wire: kind (1 byte), payload length (4 bytes,
// little-endian, unsigned), then the payload. Frames follow one another on
// the stream with nothing between them.
struct NetFrame {
  BYTE kind;
  DWORD length;
  const BYTE* payload;
};
constexpr int netHeaderSize = 5;

// Whether the first `held` bytes of `bytes` begin with a complete frame;
// if so fills `frame`, whose payload points into `bytes`. The length check
// cannot overflow: a declared length near 2^32 is never taken for a short
// one.
bool ReadNetFrame(const BYTE* bytes, int held, NetFrame* frame);

constexpr int NET_SEND_QUEUE_SIZE = 2000;
constexpr int NET_RECV_BUFFER_SIZE = 20000;
// The largest payload a receive buffer can hold with its header. A
// connection whose next frame declares more can never move on (see
// ReceiveNetMessages).
constexpr DWORD NET_MAX_PAYLOAD = NET_RECV_BUFFER_SIZE - netHeaderSize;

// The flush target that means every connected client.
constexpr int FLUSH_ALL_CLIENTS = 4;

extern int netIsHost;
extern int netInGame;  // a multiplayer session is running
extern int localPlayerIndex;  // the player slot this instance steers
// Per player slot: a client was accepted while no lobby was shown and waits
// to be welcomed.
extern int playerWaitsInLobby[4];
// This computer's host name and the dotted text of its address, filled when
// hosting starts; the hosted-game registration sends them.
extern char hostName[80];
extern char hostAddressText[80];
// The players' names by slot; slot 0 is this player, named by the login
// panel while not logged in.
extern char playerNames[4][80];

// The host's listening socket, or a client's connection to the host.
extern SOCKET mainSocket;
// The host's connection to the client of player slot k (1-3); entry 0 is
// never used.
extern SOCKET clientSockets[4];

// Whole frames waiting to go out, in the order queued; one queue for every
// peer.
extern BYTE sendQueue[NET_SEND_QUEUE_SIZE];
extern int sendQueueLength;

// Received bytes not yet handled, one buffer per connection: entry 0 is a
// client's connection to the host, entries 1-3 the host's client slots.
// Bytes past recvLength are always 0.
extern BYTE recvBuffer[4][NET_RECV_BUFFER_SIZE];
extern int recvLength[4];

// The address a client connects to when its address text is empty: the
// OREVAULT_LAN_ADDRESS setting when it is a dotted IPv4 address, else this
// computer (127.0.0.1).
void DefaultLanAddress(char* text, std::size_t capacity);

// Starts WinSock and the listening socket on port 2345; failures are shown
// on the front surface for 1500 ms each. Returns 0.
int StartHost();
// Starts WinSock and the connection to the host at `addressText`, a dotted
// IPv4 address in a buffer of `capacity` bytes; an empty text is replaced
// there by the default LAN address. The outcome arrives as FD_CONNECT.
// Returns 0.
int StartClient(char* addressText, std::size_t capacity);

// Appends one frame (a copy of `length` payload bytes) to the send queue.
// A frame that does not fit in the room left has what is queued sent first,
// as the frame loop's own flush would (FlushPassQueue); if it still does not
// fit (a host with no client connected keeps its queue, or the frame is
// larger than the whole queue) the frame is dropped.
void QueueNetMessage(BYTE kind, const void* payload, DWORD length);

// Sends the whole queue to the target and empties it, whether or not every
// byte went. FLUSH_ALL_CLIENTS: every connected client in slot order; a slot
// 1-3 on the host: that slot's connection alone, connected or not (any
// other target sends nothing); on a client the target is not consulted and
// the queue goes to the host. Returns 0.
int FlushNetQueue(int target);

// Sends bytes on a connection, again after each partial send, until all are
// gone or a send fails. Returns the number sent.
int SendNetBytes(SOCKET s, const BYTE* bytes, int length);

// With `doReceive` set, first reads what the connection holds (the host's
// slot 1-3, or a client's connection to the host, whatever the slot); then
// hands every complete frame in the connection's buffer to HandleNetMessage
// in order. A frame that is not complete waits for more bytes. A buffer
// that is full while its first frame is still not complete can never move
// on: the connection is closed and its buffer emptied. Returns 0 when at
// least one frame was handled, 1 otherwise.
int ReceiveNetMessages(int doReceive, int slot);

// Closes the session's sockets: the main socket and, on the host, those of
// the connected slots; netInGame = 0; WSACleanup. Connected flags,
// netIsHost, the send queue and the receive buffers are left as they are.
void CloseNetSession();

// Test hook: shown every complete frame, with its connection (0 a client's
// link to the host, 1-3 a host's slot), just before HandleNetMessage. Null
// in the game.
extern void (*netFrameWatcher)(int connection, BYTE kind, const BYTE* payload, DWORD length);

LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
