/*
 * Starts a scripted coordinator with known credentials and hands out its recorded transfers in
 * order, with _seen as the index of the next one: nextTransfer moves it on by one, settle past
 * everything recorded.
 */
#include "request_builder_harness.h"

#include <gtest/gtest.h>

namespace KVR::test {

namespace {
constexpr int kCycleBound = 20;
}  // namespace

RequestBuilderHarness::RequestBuilderHarness() {
  _coordinator->initializeStorage(_store);
  _coordinator->setDeviceIdentifier("device-1");
  _coordinator->setJwtToken("token-1");
  _coordinator->start();
}

RequestBuilderHarness::~RequestBuilderHarness() {
  // A transfer still held would otherwise wait out its bound during shutdown.
  _coordinator->holdTransfers(false);
  _coordinator->stop();
}

ScriptedTransfer RequestBuilderHarness::nextTransfer() {
  // Runs no cycle when an unseen transfer is already recorded.
  for (int i = 0; i < kCycleBound && _coordinator->transferCount() <= _seen; ++i) {
    _coordinator->runCycle();
    _coordinator->waitIdle();
  }
  const auto transfers = _coordinator->transfers();
  EXPECT_GT(transfers.size(), _seen) << "no request was sent";
  if (transfers.size() <= _seen) return ScriptedTransfer();
  return transfers[_seen++];
}

size_t RequestBuilderHarness::settle() {
  for (int i = 0; i < 3; ++i) {
    _coordinator->runCycle();
    _coordinator->waitIdle();
  }
  _seen = _coordinator->transferCount();
  return _seen;
}

std::string RequestBuilderHarness::url(const std::string& path) { return std::string(kBaseUrl) + "/api/v8" + path; }

}  // namespace KVR::test
