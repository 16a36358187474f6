// A tiny HTTP server on 127.0.0.1 for the tests: it answers each connection
// with the next canned reply (a status, a body sent in pieces of given
// sizes, or no answer at all), and keeps every request it received. It serves from its own thread until it
// is destroyed.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace host {

struct HttpTestRequest {
  std::string method;
  std::string target;   // the path with its query
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The value of the first header of that name (case-insensitive), "" if none.
  std::string Header(const std::string& name) const;
};

class HttpTestServer {
 public:
  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // 0 when the server could not listen.
  int port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string HostAndPort() const;

  // Queues a reply with status 200. `pieces` are the sizes in which the body
  // is sent, the rest in one piece. Once the queue is empty, every request
  // gets an empty reply.
  void AddReply(std::string body, std::vector<std::size_t> pieces = {});
  // Queues a reply with another status, an error page for instance.
  void AddStatusReply(int status, std::string body);
  // Queues a connection that takes the request and never answers: it is
  // held open until the client gives up (or the server goes).
  void AddSilentReply();
  std::vector<HttpTestRequest> Requests() const;

 private:
  struct Reply {
    std::string body;
    std::vector<std::size_t> pieces;
    int status = 200;
    bool silent = false;
  };
  bool Stopping() const;
  void HoldUntilClosed(int connection) const;
  void Serve();
  void Answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  bool stop_ = false;
  mutable std::mutex mutex_;
  std::vector<Reply> replies_;
  std::vector<HttpTestRequest> requests_;
  std::thread thread_;
};

}  // namespace host
