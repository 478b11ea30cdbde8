// A backend for the Java-side tests and the demo: the loopback test backend on 127.0.0.1 with a free
// port, answering device registrations. It prints its base URL as the first line of standard output,
// then one line per request it receives ("REQUEST <method> <path> <body>"), and ends when standard
// input closes or after a bound, whichever comes first.
//
//   registration_backend accept   registrations get a fresh token (the default)
//   registration_backend reject   registrations are refused with 400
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

// Prints the requests that arrived since the last call.
void printNewRequests(const KVR::test::LoopbackBackend& backend, size_t& printed) {
  std::vector<KVR::test::LoopbackRequest> requests = backend.requests();
  for (; printed < requests.size(); ++printed) {
    const KVR::test::LoopbackRequest& request = requests[printed];
    std::printf("REQUEST %s %s %s\n", request.method.c_str(), request.path.c_str(), request.body.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool accept = argc < 2 || std::strcmp(argv[1], "reject") != 0;
  KVR::test::LoopbackBackend backend;
  answerRegistrations(backend, accept);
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
