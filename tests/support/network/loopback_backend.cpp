#include "loopback_backend.h"

#include <httplib.h>
#include <strings.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "loopback_certificates.h"

namespace KVR::test {

namespace {

// Bounds that keep a scripted server from holding a test for long, whatever the test does.
constexpr std::chrono::seconds kStallBound{30};
constexpr std::chrono::seconds kDelayBound{30};
// A delayed, stalled or trickling answer occupies its thread until it ends, so this is also how
// many of them can be held at once.
constexpr size_t kServerThreads = 32;
// Pending connections the listening socket holds; the library's default of 5 makes clients beyond
// that wait for SYN retransmits.
constexpr int kListenBacklog = 128;
// Two pieces a second, which is why trickle() halves the rate.
constexpr std::chrono::milliseconds kTrickleInterval{500};

// Packs the whole text in a single deflate call, which works only because the output buffer is
// large enough from the start.
std::string gzipCompressed(const std::string& plain) {
  z_stream stream{};
  // 15 window bits plus 16: a gzip wrapper rather than zlib's.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("loopback backend: deflateInit2 failed");
  }
  // Asked after deflateInit2, so that the bound takes the gzip wrapper into account.
  std::string packed(deflateBound(&stream, static_cast<uLong>(plain.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(&packed[0]);
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  // Cuts the buffer from the bound down to the bytes written.
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  // Checked after deflateEnd so that the stream's memory is freed on failure too. Anything but
  // Z_STREAM_END means the output is incomplete.
  if (result != Z_STREAM_END) throw std::runtime_error("loopback backend: deflate failed");
  return packed;
}

}  // namespace

LoopbackAnswer LoopbackAnswer::json(int status, std::string body) {
  LoopbackAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

LoopbackAnswer LoopbackAnswer::text(int status, std::string body, std::string contentType) {
  LoopbackAnswer answer = json(status, std::move(body));
  answer.contentType = std::move(contentType);
  return answer;
}

LoopbackAnswer LoopbackAnswer::redirect(int status, std::string location) {
  LoopbackAnswer answer = json(status, "");
  answer.headers.emplace_back("Location", std::move(location));
  return answer;
}

LoopbackAnswer LoopbackAnswer::stall() {
  LoopbackAnswer answer;
  answer.kind = Kind::Stall;
  return answer;
}

// The body only has to be long enough to break off: handle() announces 4096 bytes and sends 2048.
LoopbackAnswer LoopbackAnswer::drop() {
  LoopbackAnswer answer = json(200, std::string(4096, 'x'));
  answer.kind = Kind::Drop;
  return answer;
}

// The rate becomes bytes per half second: 1000 gives pieces of 500. The floor of 1 keeps a rate of
// 0 or 1 moving, at two bytes a second.
LoopbackAnswer LoopbackAnswer::trickle(size_t bytesPerSecond, std::string body) {
  LoopbackAnswer answer;
  answer.kind = Kind::Trickle;
  answer.trickleBytes = std::max<size_t>(1, bytesPerSecond / 2);
  answer.body = std::move(body);
  return answer;
}

LoopbackAnswer LoopbackAnswer::gzip(int status, const std::string& body) {
  // Not a type the server compresses again by itself.
  LoopbackAnswer answer = text(status, gzipCompressed(body), "application/octet-stream");
  answer.headers.emplace_back("Content-Encoding", "gzip");
  return answer;
}

// HTTP header names do not depend on case. An absent header and one with an empty value both give
// an empty string; hasHeader() tells them apart.
std::string LoopbackRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return "";
}

bool LoopbackRequest::hasHeader(const std::string& name) const {
  for (const auto& entry : headers) {
    if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

LoopbackBackend::LoopbackBackend() : LoopbackBackend(std::make_unique<httplib::Server>(), "http") {}

LoopbackBackend::LoopbackBackend(const LoopbackCertificates& certificates)
    : LoopbackBackend(std::make_unique<httplib::SSLServer>(certificates.certificatePath().c_str(),
                                                           certificates.keyPath().c_str()),
                      "https") {}

// Both public constructors end here, with the plain or the TLS server. When it returns the server
// is already accepting, so a test can connect at once.
LoopbackBackend::LoopbackBackend(std::unique_ptr<httplib::Server> server, const char* scheme)
    : _server(std::move(server)) {
  _defaultAnswer = LoopbackAnswer::json(404, "");
  // A TLS server is invalid when its certificate or key could not be loaded.
  if (!_server->is_valid()) throw std::runtime_error("loopback backend: invalid server setup");
  // The server takes ownership of the pool.
  _server->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  // Short socket waits, so that stopping the server never waits long for an idle connection.
  _server->set_keep_alive_timeout(1);
  _server->set_read_timeout(1, 0);
  _server->set_write_timeout(1, 0);
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  };
  // A single pattern takes every path, so requests nobody scripted are recorded too and get the
  // default answer.
  const char* everything = R"(.*)";
  _server->Get(everything, handler);
  _server->Post(everything, handler);
  _server->Put(everything, handler);
  _server->Delete(everything, handler);
  socket_t listening = INVALID_SOCKET;
  // Setting this callback replaces the library's own, so the default options are applied by hand.
  // The callback is also the way to get at the listening socket, which the backlog call below
  // needs.
  _server->set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("loopback backend: no free port on 127.0.0.1");
  // The library listens with its built-in backlog; listening again only raises it.
  if (listening == INVALID_SOCKET || ::listen(listening, kListenBacklog) != 0) {
    throw std::runtime_error("loopback backend: cannot raise the listen backlog");
  }
  _baseUrl = std::string(scheme) + "://127.0.0.1:" + std::to_string(_port);
  // Accepting blocks, so it has a thread of its own. The wait below matters for the destructor as
  // well: stop() has an effect only on a server that is running.
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stalled and trickling handlers are released first, since the join waits for handlers in progress
// and a stall could otherwise hold it for up to kStallBound. A delay is not cut short by this.
LoopbackBackend::~LoopbackBackend() {
  releaseStalls();
  _server->stop();
  _thread.join();
}

namespace {

// The content-store path of a document of the content directory, below "/v8"; empty for a file that
// the store does not serve (the base configuration, the versions).
std::string contentStorePath(const std::string& relative, const std::string& clientIdentifier) {
  static const std::map<std::string, std::string> clientDocuments = {
      {"configurations.json", "/configurations/sdk-configurations"},
      {"beacons.json", "/beacons"},
      {"codecs.json", "/codecs"},
      {"sites.json", "/sites"},
      {"geofences.json", "/geofences/global"},
  };
  static const std::map<std::string, std::string> siteDocuments = {
      {"pois.json", "/pois"}, {"graphs.json", "/graphs"}, {"obstacles.json", "/obstacles"}, {"geofences.json", "/geofences"}};
  if (relative == "featureTypes.json") return "/featureTypes/latest.json";
  // Without a slash it is a client document: "beacons.json" for client "abc" gives
  // "/clients/abc/beacons/latest.json". Otherwise the first folder is the site: "12/pois.json"
  // gives "/sites/12/pois/latest.json". "geofences.json" exists at both levels, with different
  // paths.
  const size_t slash = relative.find('/');
  if (slash == std::string::npos) {
    const auto found = clientDocuments.find(relative);
    return found == clientDocuments.end() ? std::string() : "/clients/" + clientIdentifier + found->second + "/latest.json";
  }
  // Only the first folder is cut off, so a file nested deeper matches nothing and is left out.
  const auto found = siteDocuments.find(relative.substr(slash + 1));
  return found == siteDocuments.end() ? std::string() : "/sites/" + relative.substr(0, slash) + found->second + "/latest.json";
}

}  // namespace

// Sets a standing answer for each file that has a path on the server, replacing an earlier one for
// the same path. Files are read once, here; later changes on disk are not seen.
void LoopbackBackend::serveContent(const std::string& contentDirectory, const std::string& clientIdentifier,
                                   bool wrapped) {
  const std::filesystem::path root(contentDirectory);
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    const std::string relative = std::filesystem::relative(item.path(), root).generic_string();
    std::ifstream file(item.path(), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    std::string body = contents.str();
    // The text is wrapped as it is, without parsing, so the file must hold valid JSON by itself.
    if (wrapped) body = "{\"result\": " + body + "}";
    std::string path;
    if (relative == "versions.json") {
      path = "/api/v8/versions";
    } else if (relative.size() > 14 && relative.compare(relative.size() - 14, 14, "/versions.json") == 0) {
      // 14 is the length of "/versions.json": from "12/versions.json", 16 characters, the first 2
      // remain as the site.
      path = "/api/v8/sites/" + relative.substr(0, relative.size() - 14) + "/versions";
    }
    if (!path.empty()) {
      // The versions documents name the host for the content, so it is pointed back at this
      // server; otherwise a client would fetch the documents from the address in the file.
      static const std::regex cdnMember(R"re("cdnUrl"\s*:\s*"[^"]*")re");
      body = std::regex_replace(body, cdnMember, "\"cdnUrl\": \"" + cdnUrl() + "\"");
    } else {
      const std::string storePath = contentStorePath(relative, clientIdentifier);
      if (storePath.empty()) continue;
      path = "/cdn/v8" + storePath;
    }
    setAnswer(path, LoopbackAnswer::json(200, body));
  }
}

// A standing answer serves any number of requests, but only while nothing is queued for the path.
void LoopbackBackend::setAnswer(const std::string& path, LoopbackAnswer answer) {
  std::lock_guard<std::mutex> lock(_mutex);
  _answers[path] = std::move(answer);
}

// Queued answers are used once each, in the order they were added.
void LoopbackBackend::queueAnswer(const std::string& path, LoopbackAnswer answer) {
  std::lock_guard<std::mutex> lock(_mutex);
  _queuedAnswers[path].push_back(std::move(answer));
}

void LoopbackBackend::setDefaultAnswer(LoopbackAnswer answer) {
  std::lock_guard<std::mutex> lock(_mutex);
  _defaultAnswer = std::move(answer);
}

// The flag stays set, so stalls that begin later end at once as well.
void LoopbackBackend::releaseStalls() {
  std::lock_guard<std::mutex> lock(_mutex);
  _stallsReleased = true;
  // All waiters are woken, because those waiting for requests and those waiting for release share
  // the condition variable and each checks its own condition.
  _changed.notify_all();
}

std::vector<LoopbackRequest> LoopbackBackend::requests() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _requests;
}

size_t LoopbackBackend::requestCount() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _requests.size();
}

size_t LoopbackBackend::requestCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(_mutex);
  size_t count = 0;
  for (const auto& request : _requests) count += request.path == path ? 1 : 0;
  return count;
}

// The count is the total since the server started, not the number of new requests. False means the
// bound passed first.
bool LoopbackBackend::waitForRequests(size_t count, std::chrono::milliseconds bound) const {
  std::unique_lock<std::mutex> lock(_mutex);
  return _changed.wait_for(lock, bound, [&] { return _requests.size() >= count; });
}

// With 500 then 200 queued and 404 standing, three requests get 500, 200 and 404. The answer is
// returned by value, so the handler can sleep or send without holding the lock.
LoopbackAnswer LoopbackBackend::answerFor(const std::string& path) {
  std::lock_guard<std::mutex> lock(_mutex);
  auto queued = _queuedAnswers.find(path);
  if (queued != _queuedAnswers.end() && !queued->second.empty()) {
    LoopbackAnswer answer = std::move(queued->second.front());
    queued->second.pop_front();
    return answer;
  }
  auto standing = _answers.find(path);
  return standing != _answers.end() ? standing->second : _defaultAnswer;
}

// The path is stored without its query: "/a?x=1" gives path "/a" and query "x=1". The entry is
// built before the lock is taken, to hold it briefly.
void LoopbackBackend::record(const httplib::Request& request) {
  LoopbackRequest entry;
  entry.method = request.method;
  entry.path = request.path;
  size_t query = request.target.find('?');
  if (query != std::string::npos) entry.query = request.target.substr(query + 1);
  entry.body = request.body;
  for (const auto& header : request.headers) entry.headers.emplace(header.first, header.second);
  std::lock_guard<std::mutex> lock(_mutex);
  _requests.push_back(std::move(entry));
  _changed.notify_all();
}

void LoopbackBackend::stallUntilReleased() { waitForRelease(kStallBound); }

// True once released, false when the bound passes. A trickle uses it as a pause that a release can
// interrupt.
bool LoopbackBackend::waitForRelease(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(_mutex);
  return _changed.wait_for(lock, bound, [this] { return _stallsReleased; });
}

// Recording comes before any wait, so waitForRequests() also sees requests whose answer is still
// delayed or stalled. The delay applies to every kind of answer.
void LoopbackBackend::handle(const httplib::Request& request, httplib::Response& response) {
  record(request);
  LoopbackAnswer answer = answerFor(request.path);
  if (answer.delay > std::chrono::milliseconds::zero()) {
    std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(answer.delay, kDelayBound));
  }
  if (answer.kind == LoopbackAnswer::Kind::Stall) {
    stallUntilReleased();
    // A closed connection without an answer, once released.
    response.status = 500;
    response.set_content_provider(1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  if (answer.kind == LoopbackAnswer::Kind::Trickle) {
    response.status = 200;
    // Limits the whole trickle, so that even the endless one lets go of its thread.
    const auto end = std::chrono::steady_clock::now() + kStallBound;
    // Without a body of its own it sends spaces for ever.
    auto body = std::make_shared<std::string>(std::move(answer.body));
    const size_t step = answer.trickleBytes;
    response.set_chunked_content_provider("application/json", [this, end, body, step](size_t sent,
                                                                                      httplib::DataSink& sink) {
      // The order of the tests sets the pace: a fully sent body ends without another pause,
      // anything else waits one interval before its next piece. A body of 1200 bytes with a step
      // of 500 goes out as 500, 500 and 200.
      const bool whole = !body->empty() && sent >= body->size();
      if (whole || waitForRelease(kTrickleInterval) || std::chrono::steady_clock::now() > end || !sink.is_writable()) {
        // Finishes the chunked response properly, so a body cut short by a release or the time
        // limit still looks complete to the client at the HTTP level.
        sink.done();
        return true;
      }
      if (body->empty()) return sink.write(std::string(step, ' ').data(), step);
      return sink.write(body->data() + sent, std::min(step, body->size() - sent));
    });
    return;
  }
  response.status = answer.status;
  for (const auto& [name, value] : answer.headers) response.set_header(name, value);
  if (answer.kind == LoopbackAnswer::Kind::Drop) {
    auto body = std::make_shared<std::string>(std::move(answer.body));
    // The full size is announced as the length, but the first call writes only half. The next call
    // comes with an offset above 0 and returns false, which closes the connection, so the client
    // is left with fewer bytes than promised.
    response.set_content_provider(body->size(), answer.contentType,
                                  [body](size_t offset, size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;
                                    sink.write(body->data(), body->size() / 2);
                                    return true;
                                  });
    return;
  }
  response.set_content(answer.body, answer.contentType);
}

}  // namespace KVR::test
