// The request builders over a scripted coordinator that is started with a device identifier and a
// token, with an in-memory package table and the library's clock held still (so bodies with times are
// exact). nextTransfer runs cycles until the builder's request has been performed and returns it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "fake_clock.h"
#include "fake_package_store.h"
#include "network/non_versioned_requests.h"
#include "scripted_network_coordinator.h"

namespace KVR::test {

class RequestBuilderHarness {
 public:
  // 2023-11-14 22:13:20 UTC.
  static constexpr int64_t kNowSeconds = 1700000000;
  static constexpr const char* kBaseUrl = "https://backend.test";

  RequestBuilderHarness();
  ~RequestBuilderHarness();
  RequestBuilderHarness(const RequestBuilderHarness&) = delete;
  RequestBuilderHarness& operator=(const RequestBuilderHarness&) = delete;

  // The transfer after the ones seen so far; a failed expectation (and an empty transfer) when none
  // comes within a few cycles.
  ScriptedTransfer nextTransfer();
  // Runs a few cycles and answers everything pending; the number of transfers so far.
  size_t settle();
  // "https://backend.test/api/v8" followed by the path.
  static std::string url(const std::string& path);

  FakeClock _clock{__KVRTime::fromMicroseconds(kNowSeconds * 1000000)};
  std::shared_ptr<FakePackageStore> _store = std::make_shared<FakePackageStore>();
  std::shared_ptr<ScriptedNetworkCoordinator> _coordinator = std::make_shared<ScriptedNetworkCoordinator>(1);
  __KVRNonVersionedRequests _requests{_coordinator};

 private:
  size_t _seen = 0;
};

}  // namespace KVR::test
