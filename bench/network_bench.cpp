// Packages per second from submission to response callback through the network coordinator against
// the loopback backend with a trivial answer, for 1, 4 and 16 submitting threads, at the default
// dispatch period (0.1 s) and at 1 ms; beside it the floor: a bare libcurl loop over the same server,
// one easy handle per request as the library makes them.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>

#include "foundation/log.h"
#include "loopback_backend.h"
#include "network/network_coordinator.h"
#include "scripted_network_coordinator.h"

namespace {

// Requests a thread submits before it waits, so one iteration stands for 8 round trips.
constexpr int kBatch = 8;

// Built on first use, which the language makes safe for concurrent callers, and never deleted, so
// it outlives every benchmark thread.
KVR::test::LoopbackBackend& backend() {
  static KVR::test::LoopbackBackend* server = [] {
    auto* made = new KVR::test::LoopbackBackend();
    made->setDefaultAnswer(KVR::test::LoopbackAnswer::json(200, "{}"));
    return made;
  }();
  return *server;
}

// Shared by all threads of a run: thread 0 sets it before the timed loop and clears it after. The
// library's barriers at both ends of the loop keep the other threads from using it outside that
// span.
std::shared_ptr<__KVRNetworkCoordinator> gCoordinator;
std::atomic<long> gSequence{0};

void BM_CoordinatorRoundTrip(benchmark::State& state) {
  if (state.thread_index() == 0) {
    KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Error));
    gCoordinator = std::make_shared<__KVRNetworkCoordinator>(backend().baseUrl());
    __KVRNetworkCoordinatorSettings settings;
    // The argument is in microseconds and the setting in seconds: 100000 becomes 0.1, 1000 becomes
    // 0.001.
    settings._networkCoordinatorDispatchPeriod = static_cast<double>(state.range(0)) / 1e6;
    gCoordinator->updateConfiguration(settings);
    gCoordinator->setDeviceIdentifier("bench-device");
    gCoordinator->setJwtToken("bench-token");
    gCoordinator->start();
  }
  for (auto _ : state) {
    KVR::test::ResponseLog responses;
    for (int i = 0; i < kBatch; ++i) {
      // The shared counter gives each request its own path, across threads and runs.
      gCoordinator->sendApiRequest(
          std::make_shared<__KVRApiRequest>("/bench/" + std::to_string(gSequence.fetch_add(1)), __KVRHttpMethod::Post,
                                            "{}", __KVRApiTaskType::Data),
          __KVRHttpPriority::Normal, false, true, responses.callback(), -1);
    }
    if (!responses.waitFor(kBatch, std::chrono::seconds(60))) state.SkipWithError("responses missing");
  }
  // Counts are summed over the threads; with real time the rate is packages per wall-clock second,
  // waiting included.
  state.SetItemsProcessed(state.iterations() * kBatch);
  if (state.thread_index() == 0) {
    gCoordinator->stop();
    gCoordinator.reset();
  }
}
BENCHMARK(BM_CoordinatorRoundTrip)
    ->ArgName("period_us")
    ->Arg(100000)
    ->Arg(1000)
    ->Threads(1)
    ->Threads(4)
    ->Threads(16)
    ->UseRealTime();

// Must return the full byte count, as libcurl aborts the transfer on any other value.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_BareLibcurl(benchmark::State& state) {
  if (state.thread_index() == 0) __KVRNetworkCoordinator::initializeCurlOnce();
  const std::string url = backend().url("/api/v8/bare");
  for (auto _ : state) {
    // Created and cleaned up inside the loop, so no connection is carried over to the next
    // request.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{}");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    // Keeps libcurl from using signals, which are process-wide and unsuitable with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("transfer failed");
    curl_easy_cleanup(curl);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareLibcurl)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
