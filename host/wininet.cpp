// HTTP on libcurl. A handle is a session, a connection (a server and port)
// or a request (its reply and how much of it was read); handles opened on a
// handle are closed with it. Transfers run step by step so that the caller's
// wait hook can be asked, about every 20 ms, whether to give one up.
#include "host/wininet.h"
#include "host/internal/wininet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A dead server costs at most this long to find, and a stalled reply this
// long in all.
constexpr long CONNECT_TIMEOUT_MS = 4000;
constexpr long TRANSFER_TIMEOUT_MS = 15000;
// The game's replies are short lists; anything far larger is not one.
constexpr std::size_t MAX_REPLY_BYTES = 4u << 20;
// How long a transfer waits on the network before asking the wait hook again.
constexpr int WAIT_STEP_MS = 20;

enum class Kind { Session, Connection, Request };

struct InternetHandle {
  Kind kind;
  InternetHandle* parent;
  std::string agent;   // session
  std::string server;  // connection: host, with its port
  std::string verb;    // request made through a connection
  std::string object;
  std::string accept;
  std::string reply;  // request: the body the server sent
  std::size_t readPosition = 0;
};

std::vector<InternetHandle*>& OpenHandles() {
  static std::vector<InternetHandle*> handles;
  return handles;
}

InternetHandle* Find(HINTERNET handle, Kind kind) {
  auto& open = OpenHandles();
  auto it = std::find(open.begin(), open.end(), static_cast<InternetHandle*>(handle));
  if (it == open.end() || (*it)->kind != kind) return nullptr;
  return *it;
}

InternetHandle* NewHandle(Kind kind, InternetHandle* parent) {
  auto* handle = new InternetHandle{kind, parent, {}, {}, {}, {}, {}, {}, 0};
  OpenHandles().push_back(handle);
  return handle;
}

const std::string& AgentOf(const InternetHandle* handle) {
  while (handle->parent != nullptr) handle = handle->parent;
  return handle->agent;
}

bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

std::size_t CollectReply(char* data, std::size_t size, std::size_t count, void* user) {
  auto* reply = static_cast<std::string*>(user);
  const std::size_t bytes = size * count;
  if (reply->size() + bytes > MAX_REPLY_BYTES) return 0;  // aborts the transfer
  reply->append(data, bytes);
  return bytes;
}

// Header lines separated by CR LF; a line without a name is refused.
bool AddHeaderLines(curl_slist*& list, const char* headers, DWORD length) {
  if (headers == nullptr) return true;
  std::string text = length == static_cast<DWORD>(-1) ? std::string(headers)
                                                       : std::string(headers, strnlen(headers, length));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 2;
    if (line.empty()) continue;
    if (line.find_first_of("\r\n") != std::string::npos || line.find(':') == std::string::npos ||
        line.front() == ':') {
      return false;
    }
    list = curl_slist_append(list, line.c_str());
  }
  return true;
}

host::InternetWaitHook& WaitHook() {
  static host::InternetWaitHook hook = nullptr;
  return hook;
}

// Runs the transfer, asking the wait hook between steps whether to give it
// up. The result of the transfer, or an abort when the hook said so.
CURLcode RunTransfer(CURL* curl) {
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, curl);
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    int queued = 0;
    bool done = false;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        result = message->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    const host::InternetWaitHook hook = WaitHook();
    if (hook != nullptr && hook()) break;
    curl_multi_poll(multi, nullptr, 0, WAIT_STEP_MS, nullptr);
  }
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return result;
}

// One HTTP exchange; the reply body is kept only when it completed with a
// success status (2xx). Any other status is a failed request: an error
// page is not a reply.
bool Perform(const std::string& url, const std::string& agent, curl_slist* headers,
             const std::string* verb, const std::string* body, std::string& reply) {
  reply.clear();
  if (!CurlReady()) return false;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return false;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // direct, whatever the environment says
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TRANSFER_TIMEOUT_MS);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectReply);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (body != nullptr) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
  }
  if (verb != nullptr && *verb != "POST" && *verb != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb->c_str());
  }
  const CURLcode result = RunTransfer(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  const bool ok = result == CURLE_OK && status >= 200 && status < 300;
  if (!ok) reply.clear();
  return ok;
}

bool IsHttpUrl(const char* url) {
  return std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0;
}

// Letters, digits, dots, dashes and one optional ":port".
bool PlainServerName(const std::string& server) {
  if (server.empty()) return false;
  std::size_t colon = server.find(':');
  for (std::size_t i = 0; i < server.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(server[i]);
    if (i > colon) {
      if (!std::isdigit(c)) return false;
    } else if (i < colon && !std::isalnum(c) && c != '.' && c != '-') {
      return false;
    }
  }
  return colon != 0 && colon + 1 != server.size();
}

// No byte that could end the request line or add to it.
bool PlainToken(const std::string& text) {
  for (unsigned char c : text) {
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return !text.empty();
}

void CloseTree(InternetHandle* handle) {
  auto& open = OpenHandles();
  std::vector<InternetHandle*> children;
  for (InternetHandle* h : open) {
    if (h->parent == handle) children.push_back(h);
  }
  for (InternetHandle* child : children) CloseTree(child);
  open.erase(std::remove(open.begin(), open.end(), handle), open.end());
  delete handle;
}

}  // namespace

HINTERNET InternetOpenA(const char* agent, DWORD, const char*, const char*, DWORD) {
  InternetHandle* session = NewHandle(Kind::Session, nullptr);
  session->agent = agent != nullptr ? agent : "";
  return session;
}

BOOL InternetCanonicalizeUrlA(const char* url, char* buffer, DWORD* length, DWORD) {
  if (url == nullptr || buffer == nullptr || length == nullptr) return FALSE;
  std::string out;
  bool inQuery = false;
  for (const char* p = url; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '?' || c == '#') inQuery = true;
    if (!inQuery && (c <= 0x20 || c >= 0x7F)) {
      char escaped[4];
      std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (out.size() + 1 > *length) {
    *length = static_cast<DWORD>(out.size() + 1);
    return FALSE;
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  *length = static_cast<DWORD>(out.size());
  return TRUE;
}

HINTERNET InternetOpenUrlA(HINTERNET sessionHandle, const char* url, const char* headers,
                           DWORD headersLength, DWORD, DWORD_PTR) {
  InternetHandle* session = Find(sessionHandle, Kind::Session);
  if (session == nullptr || url == nullptr || !IsHttpUrl(url) || !PlainToken(url)) return nullptr;
  curl_slist* list = nullptr;
  std::string reply;
  bool ok = AddHeaderLines(list, headers, headersLength) &&
            Perform(url, session->agent, list, nullptr, nullptr, reply);
  curl_slist_free_all(list);
  if (!ok) return nullptr;
  InternetHandle* request = NewHandle(Kind::Request, session);
  request->reply = std::move(reply);
  return request;
}

BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD toRead, DWORD* read) {
  if (read != nullptr) *read = 0;
  InternetHandle* request = Find(file, Kind::Request);
  if (request == nullptr || buffer == nullptr || read == nullptr) return FALSE;
  std::size_t left = request->reply.size() - request->readPosition;
  std::size_t count = std::min<std::size_t>(left, toRead);
  std::memcpy(buffer, request->reply.data() + request->readPosition, count);
  request->readPosition += count;
  *read = static_cast<DWORD>(count);
  return TRUE;
}

HINTERNET InternetConnectA(HINTERNET sessionHandle, const char* server, INTERNET_PORT port,
                           const char*, const char*, DWORD service, DWORD, DWORD_PTR) {
  InternetHandle* session = Find(sessionHandle, Kind::Session);
  if (session == nullptr || server == nullptr || service != INTERNET_SERVICE_HTTP) return nullptr;
  std::string name = server;
  if (name.find(':') == std::string::npos) name += ":" + std::to_string(port);
  if (!PlainServerName(name)) return nullptr;
  InternetHandle* connection = NewHandle(Kind::Connection, session);
  connection->server = name;
  return connection;
}

HINTERNET HttpOpenRequestA(HINTERNET connectionHandle, const char* verb, const char* objectName,
                           const char*, const char*, const char** acceptTypes, DWORD, DWORD_PTR) {
  InternetHandle* connection = Find(connectionHandle, Kind::Connection);
  if (connection == nullptr) return nullptr;
  std::string method = verb != nullptr ? verb : "GET";
  std::string object = objectName != nullptr ? objectName : "/";
  if (object.empty() || object.front() != '/') object.insert(0, "/");
  if (!PlainToken(method) || !PlainToken(object)) return nullptr;
  std::string accept;
  for (const char** type = acceptTypes; type != nullptr && *type != nullptr; ++type) {
    if (std::strpbrk(*type, "\r\n") != nullptr) return nullptr;
    if (!accept.empty()) accept += ", ";
    accept += *type;
  }
  InternetHandle* request = NewHandle(Kind::Request, connection);
  request->verb = method;
  request->object = object;
  request->accept = accept;
  return request;
}

BOOL HttpSendRequestA(HINTERNET requestHandle, const char* headers, DWORD headersLength,
                      void* optional, DWORD optionalLength) {
  InternetHandle* request = Find(requestHandle, Kind::Request);
  if (request == nullptr || request->parent == nullptr || request->parent->kind != Kind::Connection) {
    return FALSE;
  }
  curl_slist* list = nullptr;
  if (!request->accept.empty()) list = curl_slist_append(list, ("Accept: " + request->accept).c_str());
  list = curl_slist_append(list, "Expect:");  // the body goes at once, without a handshake
  bool ok = AddHeaderLines(list, headers, headersLength);
  std::string body;
  if (optional != nullptr) body.assign(static_cast<const char*>(optional), optionalLength);
  if (ok) {
    const std::string url = "http://" + request->parent->server + request->object;
    ok = Perform(url, AgentOf(request), list, &request->verb,
                 request->verb == "GET" && body.empty() ? nullptr : &body, request->reply);
  }
  curl_slist_free_all(list);
  request->readPosition = 0;
  return ok ? TRUE : FALSE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  auto& open = OpenHandles();
  auto it = std::find(open.begin(), open.end(), static_cast<InternetHandle*>(handle));
  if (it == open.end()) return FALSE;
  CloseTree(*it);
  return TRUE;
}

int host::internal::CountOpenInternetHandles() { return static_cast<int>(OpenHandles().size()); }

void host::SetInternetWaitHook(InternetWaitHook hook) { WaitHook() = hook; }
