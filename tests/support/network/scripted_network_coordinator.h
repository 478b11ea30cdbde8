// A network coordinator whose transfers answer from a script instead of the network, and whose cycle
// runs only when the test calls runCycle: the timer's period is set so long that it never ticks by
// itself, with the flushing and report periods scaled so that their cycle counts stay as configured.
// Every transfer is recorded (the package, and the token and device identifier it carried), so the
// request builders' tests can read what was sent. Transfers can be held in flight until released.
// Made with std::make_shared; thread-safe like the coordinator.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "network/network_coordinator.h"

namespace KVR::test {

struct ScriptedAnswer {
  int code = 200;
  std::string body = "{}";
  // When set, the answer is a failure with this message (and the body as details), whatever the code.
  std::string message;
};

struct ScriptedTransfer {
  std::shared_ptr<__KVRNetworkPackage> package;
  std::string url;
  std::string jwtToken;
  std::string deviceIdentifier;
};

class ScriptedNetworkCoordinator : public __KVRNetworkCoordinator {
 public:
  // Cycles: flushCycles back-off cycles per attempt, a status line every reportCycles cycles.
  explicit ScriptedNetworkCoordinator(int64_t flushCycles = 50, int64_t reportCycles = 600,
                                      const std::string& baseUrl = "https://backend.test");

  // The settings the constructor applies; tests change thresholds on a copy and apply it again.
  static __KVRNetworkCoordinatorSettings manualSettings(int64_t flushCycles, int64_t reportCycles);

  // The answers, used in order; the default answers once they are used up.
  void queueAnswer(int code, const std::string& body = "{}", const std::string& message = "");
  void setDefaultAnswer(int code, const std::string& body = "{}", const std::string& message = "");
  // While set, transfers wait (bounded) until it is cleared.
  void holdTransfers(bool hold);

  // One tick, run on the coordinator queue; returns when it has run.
  void runCycle(int count = 1);
  // Waits until nothing is in flight and every response has been handled.
  bool waitIdle(std::chrono::milliseconds bound = std::chrono::seconds(10));
  bool waitForTransfers(size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10));
  std::vector<ScriptedTransfer> transfers() const;
  size_t transferCount() const;

  // Snapshots of the coordinator's state, read on its queue.
  size_t queuedCount();
  size_t onHoldCount();
  size_t awaitingAuthenticationCount();
  std::vector<std::pair<int64_t, int64_t>> onHoldCyclesAndIds();
  int64_t cycle();
  std::string jwtToken();
  std::set<std::string> invalidTokens();
  int availablePackageSlots() const { return _availablePackageSlots.load(); }
  int requestsFailedInARow();
  bool isBackingOff();
  int64_t nextPackageId();

  std::shared_ptr<__KVRApiResponse> submitPackage(const Package& package) override;

 private:
  template <class T, class Read>
  T read(Read readOnQueue) {
    T value{};
    _queue->dispatchSync([&] { value = readOnQueue(); });
    return value;
  }

  mutable std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<ScriptedAnswer> _answers;
  ScriptedAnswer _defaultAnswer;
  bool _holding = false;
  std::vector<ScriptedTransfer> _transfers;
};

// Collects the responses of requests, from whatever thread they arrive on.
class ResponseLog {
 public:
  __KVRNetworkOnResponse callback();
  std::vector<std::shared_ptr<__KVRApiResponse>> responses() const;
  size_t count() const;
  bool waitFor(size_t count, std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

 private:
  struct State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::shared_ptr<__KVRApiResponse>> responses;
  };
  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace KVR::test
