// A backend for the Java-side tests and the demo: the loopback test backend on 127.0.0.1 with a free
// port, answering device registrations. It prints its base URL as the first line of standard output,
// then one line per request it receives ("REQUEST <method> <path> <body>"), and ends when standard
// input closes or after a bound, whichever comes first.
//
//   registration_backend accept   registrations get a fresh token (the default)
//   registration_backend reject   registrations are refused with 400
//
// Further options, after the mode:
//   --content DIR CLIENT   serves the content directory DIR (the sample site's content/) for client CLIENT
//   --sharing              answers the location sharing requests with scripted lists and a token, and
//                          every other request with 204
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "loopback_backend.h"
#include "test_jwt.h"

namespace {

constexpr const char* kRegistrationPath = "/api/v8/auth/token";
constexpr auto kLifetimeBound = std::chrono::minutes(5);

void answerRegistrations(KVR::test::LoopbackBackend& backend, bool accept) {
  if (accept) {
    KVR::test::TestJwtClaims claims;
    claims.expires = 3600;
    backend.setAnswer(kRegistrationPath,
                      KVR::test::LoopbackAnswer::json(200, KVR::test::registrationAnswer(KVR::test::makeJwt(claims))));
  } else {
    backend.setAnswer(kRegistrationPath,
                      KVR::test::LoopbackAnswer::json(400, R"({"error":"invalid_client"})"));
  }
}

// Two shared positions (the second without a device identifier, so it is left out), one asset and
// one subscriber list, as the backend sends them; every other request succeeds without a body.
void answerSharing(KVR::test::LoopbackBackend& backend) {
  backend.setDefaultAnswer(KVR::test::LoopbackAnswer::json(204, ""));
  backend.setAnswer("/api/v8/location-sharing/positions",
                    KVR::test::LoopbackAnswer::json(
                        200, R"({"body":[{"deviceIdentifier":"device-7","externalUserId":"ada","userName":"Ada",)"
                             R"("lat":46.5,"lon":6.6,"level":1,"rotation":90,"timestamp":1700000000123},)"
                             R"({"externalUserId":"nobody"}]})"));
  backend.setAnswer("/api/v8/assets/positions",
                    KVR::test::LoopbackAnswer::json(
                        200, R"({"body":[{"deviceIdentifier":"tag-1","assetIdentifier":"cart-1"}]})"));
  backend.setAnswer("/api/v8/assets",
                    KVR::test::LoopbackAnswer::json(
                        200, R"({"body":[{"deviceIdentifier":"tag-1","assetIdentifier":"cart-1"},{"userName":"x"}]})"));
  backend.setAnswer("/api/v8/location-sharing/tokens",
                    KVR::test::LoopbackAnswer::json(201, R"({"body":{"token":"tok-9"}})"));
  backend.setAnswer("/api/v8/location-sharing/tokens/all/subscribers",
                    KVR::test::LoopbackAnswer::json(
                        200, R"({"body":[{"token":"tok-9","expiryDate":1700000100,)"
                             R"("subscribers":[{"deviceIdentifier":"device-7","userName":"ada"}]}]})"));
}

// Prints the requests that arrived since the last call.
void printNewRequests(const KVR::test::LoopbackBackend& backend, size_t& printed) {
  std::vector<KVR::test::LoopbackRequest> requests = backend.requests();
  for (; printed < requests.size(); ++printed) {
    const KVR::test::LoopbackRequest& request = requests[printed];
    const std::string query = request.query.empty() ? std::string() : "?" + request.query;
    std::printf("REQUEST %s %s%s %s\n", request.method.c_str(), request.path.c_str(), query.c_str(),
                request.body.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool accept = argc < 2 || std::strcmp(argv[1], "reject") != 0;
  KVR::test::LoopbackBackend backend;
  answerRegistrations(backend, accept);
  for (int index = 2; index < argc; ++index) {
    if (std::strcmp(argv[index], "--sharing") == 0) answerSharing(backend);
    if (std::strcmp(argv[index], "--content") == 0 && index + 2 < argc) {
      backend.serveContent(argv[index + 1], argv[index + 2]);
      index += 2;
    }
  }
  std::printf("%s\n", backend.baseUrl().c_str());
  std::fflush(stdout);

  std::atomic<bool> inputClosed{false};
  std::thread watcher([&inputClosed] {
    while (std::fgetc(stdin) != EOF) {
    }
    inputClosed = true;
  });
  watcher.detach();  // blocked in a read; the process ends without it

  size_t printed = 0;
  auto deadline = std::chrono::steady_clock::now() + kLifetimeBound;
  while (!inputClosed && std::chrono::steady_clock::now() < deadline) {
    printNewRequests(backend, printed);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  printNewRequests(backend, printed);
  return 0;
}
