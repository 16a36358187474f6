// The TCP transport of the multiplayer session: socket start-up
// as host or client, the socket events the game window's procedure hands
// on, the acceptance of clients into player slots 1 to 3, the flush of the
// send queue (common/netMessages), the receive buffers cut into frames, and
// the closing of a session.
#pragma once

#include <cstddef>

#include "common/netMessages.h"
#include "common/session.h"
#include "host/window.h"
#include "host/winsock.h"

// Socket events arrive as this window message: wParam the socket, lParam
// the event (low word) and its error (high word).
constexpr UINT WM_NET_EVENT = WM_USER + 1;

constexpr unsigned short NET_PORT = 2345;
constexpr int NET_LISTEN_BACKLOG = 5;

// Whether the first `held` bytes of `bytes` begin with a complete frame;
// if so fills `frame`, whose payload points into `bytes`. The length check
// cannot overflow: a declared length near 2^32 is never taken for a short
// one.
bool ReadNetFrame(const BYTE* bytes, int held, NetFrame* frame);

constexpr int NET_RECV_BUFFER_SIZE = 20000;
// The largest payload a receive buffer can hold with its header. A
// connection whose next frame declares more is cut (see
// ReceiveNetMessages).
constexpr DWORD NET_MAX_PAYLOAD = NET_RECV_BUFFER_SIZE - netHeaderSize;
// What a connection may still owe from sends it could not take at once.
constexpr int NET_PENDING_SEND_SIZE = 20000;

// playerWaitsInLobby, the clients accepted while no lobby was shown, is in
// common/session.
// This computer's host name and the dotted text of its address, filled when
// hosting starts; the hosted-game registration sends them.
extern char hostName[80];
extern char hostAddressText[80];
// The host's listening socket, or a client's connection to the host.
extern SOCKET mainSocket;
// The host's connection to the client of player slot k (1-3); entry 0 is
// never used.
extern SOCKET clientSockets[4];

// Received bytes not yet handled, one buffer per connection: entry 0 is a
// client's connection to the host, entries 1-3 the host's client slots.
// Bytes past recvLength are always 0.
extern BYTE recvBuffer[4][NET_RECV_BUFFER_SIZE];
extern int recvLength[4];
// Bytes a connection did not take yet (it had no room), indexed like the
// receive buffers. They go out ahead of anything sent later on it, so a
// stream never loses or cuts a frame.
extern BYTE pendingSend[4][NET_PENDING_SEND_SIZE];
extern int pendingSendLength[4];
// 1 from a session start until CloseNetSession ends WinSock.
extern int winsockStarted;

// The address a client connects to when its address text is empty: the
// OREVAULT_LAN_ADDRESS setting when it is a dotted IPv4 address, else this
// computer (127.0.0.1).
void DefaultLanAddress(char* text, std::size_t capacity);

// Starts WinSock and the listening socket on port 2345, after closing any
// session still open. A failure is shown on the front surface for 1500 ms,
// closes the session again and returns 1; 0 when the host listens.
int StartHost();
// Starts WinSock and the connection to the host at `addressText`, a dotted
// IPv4 address in a buffer of `capacity` bytes, after closing any session
// still open; an empty text is replaced there by the default LAN address.
// The outcome arrives as FD_CONNECT. Returns 0, or 1 when no socket could
// be made.
int StartClient(char* addressText, std::size_t capacity);

// Sends the whole queue to the target and empties it. FLUSH_ALL_CLIENTS:
// every connected client in slot order; a slot 1-3 on the host: that
// slot's connection alone, connected or not (any other target sends
// nothing); on a client the target is not consulted and the queue goes to
// the host. A connection takes what it owes from earlier flushes first;
// with an empty queue only that goes. Returns 0.
int FlushNetQueue(int target);

// Sends bytes on a socket, again after each partial send, until all are
// gone or a send fails. Returns the number sent.
int SendNetBytes(SOCKET s, const BYTE* bytes, int length);

// 1 while the connection (0: a client's link to the host; 1-3: a host's
// client slot) has its socket.
int ConnectionOpen(int connection);
// Sends whole frames on a connection: what it cannot take now waits in its
// pending buffer, behind what waits already. An error, or more waiting than
// the buffer holds, closes the connection (DropConnection). Returns 1 while
// the connection stays open.
int SendOnConnection(int connection, const BYTE* bytes, int length);
// Closes a connection at once with its buffers, and marks it lost for
// HandleLostConnections.
void DropConnection(int connection);
// What each connection lost since the last call means for the session: on
// the host that client has left (ClientConnectionLost), on a client the
// host is gone (HostConnectionLost). Run at the end of every flush, read
// and socket event.
void HandleLostConnections();

// With `doReceive` set, first reads what the connection holds (the host's
// slot 1-3, or a client's connection to the host, whatever the slot); then
// hands every complete frame in the connection's buffer to HandleNetMessage
// in order, with the connection it came on. A frame that is not complete
// waits for more bytes; a header that declares more than the buffer can
// ever hold closes the connection at once. A read error other than "nothing
// waiting", or the peer's close, ends the connection. Returns 0 when at
// least one frame was handled, 1 otherwise.
int ReceiveNetMessages(int doReceive, int slot);

// Closes the session's sockets: the main socket and every client
// connection (a client waiting for its welcome no longer waits); netInGame
// = 0; a client's localPlayerIndex = 0; the received map file is closed;
// WinSock is ended. Connected flags,
// netIsHost, the send queue and the receive buffers are left as they are.
void CloseNetSession();

// Where ReceiveNetMessages hands each complete frame: HandleNetMessage, or
// a test's own handler.
extern void (*netFrameHandler)(BYTE kind, const BYTE* payload, DWORD length, int slot);

// Where a pass flushes the send queue: 4 (every client) for a host with a
// client connected, -1 (nothing) for a host without one, 0 (the host
// connection) otherwise.
int ChooseFlushTarget(int isHost, const int clientConnected[3]);

// The last step of each pass of the frame loop: flushes the send queue to
// the target ChooseFlushTarget picks from netIsHost and the connected flags
// of player slots 1 to 3, or keeps it (a host with no client connected).
void FlushPassQueue();

// A WM_NET_EVENT taken by the game window's procedure: FD_READ reads slots
// 1 to 3, FD_ACCEPT takes a client into the first free slot (and welcomes
// it at once while the lobby is shown), FD_CONNECT of the running attempt
// opens the lobby, FD_WRITE sends what a connection owes. An error word or
// FD_CLOSE ends that connection alone; a failed connect closes the attempt.
// Returns the window procedure's result.
LRESULT OnNetEvent(HWND window, WPARAM wParam, LPARAM lParam);

// Every global of the transport back to its start: no sockets, empty
// buffers, no client waiting, no host name, frames handed to
// HandleNetMessage.
void ResetTransport();
