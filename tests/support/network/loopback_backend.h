// An in-process HTTP or HTTPS server on 127.0.0.1 with a free port, scripted per test: the answer for
// each path (status, body, headers, delay), stalls that send nothing until released, bodies that
// trickle or come gzip-compressed, connections dropped in the middle of a body, redirects, and a log of
// every request received. The library talks to it through its real libcurl path; it takes connections
// from at least 16 clients at once. Nothing leaves the loopback address; every wait in a handler is
// bounded, and the destructor releases stalls and stops the server. Thread-safe: the server's threads
// answer while the test scripts and reads the log.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace KVR::test {

class LoopbackCertificates;

struct LoopbackAnswer {
  enum class Kind {
    Respond,  // status, headers and body
    Stall,    // sends nothing until released (or the bound ends), then closes
    Drop,     // announces the body's length, sends half of it and closes the connection
    Trickle,  // a 200 that sends its bytes a second in two halves, until released (or the bound), or
              // until its body is sent when it has one
  };

  static LoopbackAnswer json(int status, std::string body);
  static LoopbackAnswer text(int status, std::string body, std::string contentType);
  static LoopbackAnswer redirect(int status, std::string location);
  static LoopbackAnswer stall();
  static LoopbackAnswer drop();
  static LoopbackAnswer trickle(size_t bytesPerSecond = 2, std::string body = "");
  // The body gzip-compressed on the wire, announced with "Content-Encoding: gzip".
  static LoopbackAnswer gzip(int status, const std::string& body);

  Kind kind = Kind::Respond;
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  // Of a trickle: bytes sent every half second.
  size_t trickleBytes = 1;
  // Waited before answering.
  std::chrono::milliseconds delay{0};
};

struct LoopbackRequest {
  // The value of the first header with this name (compared without regard to case); empty if none.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;

  std::string method;
  std::string path;   // without the query
  std::string query;  // after "?", as sent
  std::string body;
  std::multimap<std::string, std::string> headers;
};

class LoopbackBackend {
 public:
  // Plain HTTP.
  LoopbackBackend();
  // HTTPS with the given server certificate; the certificates must outlive the backend.
  explicit LoopbackBackend(const LoopbackCertificates& certificates);
  ~LoopbackBackend();
  LoopbackBackend(const LoopbackBackend&) = delete;
  LoopbackBackend& operator=(const LoopbackBackend&) = delete;

  // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>", without a trailing slash.
  const std::string& baseUrl() const { return _baseUrl; }
  std::string url(const std::string& target) const { return _baseUrl + target; }
  int port() const { return _port; }

  // The answer to every request for this exact path, once the answers queued for it are used up.
  void setAnswer(const std::string& path, LoopbackAnswer answer);
  // An answer used once, before the standing one; several are used in order.
  void queueAnswer(const std::string& path, LoopbackAnswer answer);
  // For paths without an answer of their own (initially 404 with an empty body).
  void setDefaultAnswer(LoopbackAnswer answer);

  // Serves a site content directory (the sample site's content/) as the backend and its content store
  // do: the client's and each site's versions at "/api/v8/versions" and "/api/v8/sites/<id>/versions"
  // with their "cdnUrl" turned into cdnUrl(), and every content document at its ".../latest.json" path
  // below cdnUrl() + "/v8" for the client identifier. Wrapped, each document comes as {"result": ...}.
  void serveContent(const std::string& contentDirectory, const std::string& clientIdentifier, bool wrapped = false);
  // The content store's base URL.
  std::string cdnUrl() const { return _baseUrl + "/cdn"; }

  // Ends every stall, now and from here on.
  void releaseStalls();

  std::vector<LoopbackRequest> requests() const;
  size_t requestCount() const;
  size_t requestCount(const std::string& path) const;
  // Waits (bounded) until at least count requests have arrived.
  bool waitForRequests(size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

 private:
  explicit LoopbackBackend(std::unique_ptr<httplib::Server> server, const char* scheme);
  void handle(const httplib::Request& request, httplib::Response& response);
  LoopbackAnswer answerFor(const std::string& path);
  void record(const httplib::Request& request);
  void stallUntilReleased();
  // Waits up to the bound for the release; true once released.
  bool waitForRelease(std::chrono::milliseconds bound);

  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = 0;
  std::string _baseUrl;

  mutable std::mutex _mutex;
  mutable std::condition_variable _changed;
  std::map<std::string, LoopbackAnswer> _answers;
  std::map<std::string, std::deque<LoopbackAnswer>> _queuedAnswers;
  LoopbackAnswer _defaultAnswer;
  std::vector<LoopbackRequest> _requests;
  bool _stallsReleased = false;
};

}  // namespace KVR::test
