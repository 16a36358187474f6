/*
 * Serves canned HTTP replies from a single thread, one connection after another. Serve polls the
 * listening socket and hands each connection to Answer, which reads and parses the request,
 * records it, takes the next queued reply and sends it. The queue, the recorded requests and the
 * stop flag are shared with the test's thread under one mutex, which is not held during network
 * calls.
 */
#include "host/testing/httpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace host {

namespace {

// A connection that sends nothing for this long is given up.
constexpr int RECEIVE_WAIT_MS = 3000;
// How often the serving thread looks whether it should stop.
constexpr int ACCEPT_WAIT_MS = 50;

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Does one read of up to 4096 bytes and appends it. False covers a timeout, a closed connection
// and an error alike.
bool ReceiveSome(int connection, std::string& data) {
  pollfd wait{connection, POLLIN, 0};
  if (poll(&wait, 1, RECEIVE_WAIT_MS) <= 0) return false;
  char buffer[4096];
  ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
  if (got <= 0) return false;
  data.append(buffer, static_cast<std::size_t>(got));
  return true;
}

void SendAll(int connection, const char* data, std::size_t size) {
  while (size > 0) {
    // A send may take only part of the data, hence the loop. MSG_NOSIGNAL keeps a client that hung
    // up from killing the process with SIGPIPE.
    ssize_t sent = send(connection, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

}  // namespace

std::string HttpTestRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (Lower(key) == Lower(name)) return value;
  }
  return {};
}

HttpTestServer::HttpTestServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener_);
    // After a failure port_ stays 0, no thread runs, and -1 keeps the destructor from closing the
    // socket twice.
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  // Started last, so that the thread sees the listener already set up.
  thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // The lock is released before joining because the thread needs it to read stop_. The listener is
  // closed only afterwards, so the thread cannot poll a closed descriptor.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::string HttpTestServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

void HttpTestServer::AddReply(std::string body, std::vector<std::size_t> pieces) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_.push_back(Reply{std::move(body), std::move(pieces)});
}

void HttpTestServer::AddStatusReply(int status, std::string body) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_.push_back(Reply{std::move(body), {}, status, false});
}

void HttpTestServer::AddSilentReply() {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_.push_back(Reply{{}, {}, 200, true});
}

bool HttpTestServer::Stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stop_;
}

// Reads and drops whatever the client still sends. A poll timeout only leads back to the stop
// check, so the destructor is not held up for long.
void HttpTestServer::HoldUntilClosed(int connection) const {
  while (!Stopping()) {
    pollfd wait{connection, POLLIN, 0};
    if (poll(&wait, 1, ACCEPT_WAIT_MS) <= 0) continue;
    char buffer[256];
    if (recv(connection, buffer, sizeof(buffer), 0) <= 0) return;
  }
}

std::vector<HttpTestRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void HttpTestServer::Serve() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
    }
    pollfd wait{listener_, POLLIN, 0};
    // A bounded poll instead of a blocking accept lets the loop notice stop_ about every 50 ms.
    if (poll(&wait, 1, ACCEPT_WAIT_MS) <= 0) continue;
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    // A silent reply keeps this call busy, so later connections wait until that client closes.
    Answer(connection);
    close(connection);
  }
}

void HttpTestServer::Answer(int connection) {
  std::string data;
  std::size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    // Giving up here records no request and uses up no reply.
    if (!ReceiveSome(connection, data)) return;
  }
  HttpTestRequest request;
  std::size_t lineEnd = data.find("\r\n");
  const std::string requestLine = data.substr(0, lineEnd);
  std::size_t space1 = requestLine.find(' ');
  // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
  // position 4.
  std::size_t space2 = requestLine.find(' ', space1 + 1);
  if (space1 == std::string::npos || space2 == std::string::npos) return;
  request.method = requestLine.substr(0, space1);
  request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  request.version = requestLine.substr(space2 + 1);
  std::size_t at = lineEnd + 2;
  while (at < headerEnd) {
    // The last header line ends at headerEnd itself, so this search finds an end for each line.
    std::size_t end = data.find("\r\n", at);
    const std::string line = data.substr(at, end - at);
    at = end + 2;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(line.substr(0, colon),
                                 valueStart == std::string::npos ? "" : line.substr(valueStart));
  }
  // A missing header gives an empty string, which strtoul turns into 0: no body.
  const std::size_t bodyLength =
      static_cast<std::size_t>(std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10));
  // The 4 skips the blank line's "\r\n\r\n". If the client stops early, the shorter body is still
  // recorded and answered.
  while (data.size() < headerEnd + 4 + bodyLength) {
    if (!ReceiveSome(connection, data)) break;
  }
  request.body = data.substr(headerEnd + 4, bodyLength);

  Reply reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before anything is sent, so a client that has its answer finds the request in
    // Requests(). With an empty queue, the default reply stays: status 200 and no body.
    requests_.push_back(request);
    if (!replies_.empty()) {
      reply = std::move(replies_.front());
      replies_.erase(replies_.begin());
    }
  }
  if (reply.silent) {
    HoldUntilClosed(connection);
    return;
  }
  const std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                           (reply.status == 200 ? " OK" : " Error") +
                           "\r\nContent-Type: text/plain\r\nContent-Length: " +
                           std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  SendAll(connection, head.data(), head.size());
  std::size_t sent = 0;
  for (std::size_t piece : reply.pieces) {
    // Cut to what is left: a 10-byte body with pieces 4 and 9 goes out as 4 and 6, and the final
    // send has nothing to do.
    piece = std::min(piece, reply.body.size() - sent);
    SendAll(connection, reply.body.data() + sent, piece);
    sent += piece;
  }
  SendAll(connection, reply.body.data() + sent, reply.body.size() - sent);
}

}  // namespace host
