/*
 * Overrides the coordinator's transfer step so that submitPackage records each package and builds
 * its response from the script. A test usually queues answers, submits requests, calls runCycle to
 * start transfers and waitIdle to let their responses be handled. The script, the hold flag and
 * the record are guarded by _mutex, while the inherited state is read through blocks run on the
 * coordinator's queue. ResponseLog gathers the responses on the requesting side under a mutex of
 * its own.
 */
#include "scripted_network_coordinator.h"

#include "wait_until.h"

namespace KVR::test {

namespace {

// A period the timer never reaches within a test; the other periods are multiples of it.
constexpr double kManualPeriodSeconds = 100000.0;
// When this elapses a held transfer is answered anyway, so a test that never releases it does not
// hang.
constexpr std::chrono::seconds kHoldBound{30};

}  // namespace

// Only the ratios to the dispatch period matter: 50 flush cycles give a flushing period of 5000000
// seconds, which is 50 dispatch periods of 100000.
__KVRNetworkCoordinatorSettings ScriptedNetworkCoordinator::manualSettings(int64_t flushCycles,
                                                                          int64_t reportCycles) {
  __KVRNetworkCoordinatorSettings settings;
  settings._networkCoordinatorDispatchPeriod = kManualPeriodSeconds;
  settings._networkCoordinatorFlushingPeriod = kManualPeriodSeconds * static_cast<double>(flushCycles);
  settings._networkCoordinatorStatusReportPeriod = kManualPeriodSeconds * static_cast<double>(reportCycles);
  return settings;
}

ScriptedNetworkCoordinator::ScriptedNetworkCoordinator(int64_t flushCycles, int64_t reportCycles,
                                                       const std::string& baseUrl)
    : __KVRNetworkCoordinator(baseUrl) {
  updateConfiguration(manualSettings(flushCycles, reportCycles));
}

void ScriptedNetworkCoordinator::queueAnswer(int code, const std::string& body, const std::string& message) {
  std::lock_guard<std::mutex> lock(_mutex);
  _answers.push_back({code, body, message});
}

void ScriptedNetworkCoordinator::setDefaultAnswer(int code, const std::string& body, const std::string& message) {
  std::lock_guard<std::mutex> lock(_mutex);
  _defaultAnswer = {code, body, message};
}

void ScriptedNetworkCoordinator::holdTransfers(bool hold) {
  std::lock_guard<std::mutex> lock(_mutex);
  _holding = hold;
  // Wakes the held transfers and anyone in waitForTransfers; each checks its own condition again,
  // so a needless wake-up does no harm.
  _changed.notify_all();
}

void ScriptedNetworkCoordinator::runCycle(int count) {
  for (int i = 0; i < count; ++i) {
    _queue->runTickNow();
    // An empty block that waits its turn behind the work the tick has already put on the queue.
    _queue->dispatchSync([] {});
  }
}

bool ScriptedNetworkCoordinator::waitIdle(std::chrono::milliseconds bound) {
  // Idle means that every package slot has been given back; a single transfer in flight keeps the
  // count below _packageSlots.
  const bool idle = waitUntil([this] { return _availablePackageSlots.load() == _packageSlots; }, bound);
  // Lets response handling already on the queue finish before returning. It runs after a timeout
  // too, when the result is false.
  _queue->dispatchSync([] {});
  return idle;
}

bool ScriptedNetworkCoordinator::waitForTransfers(size_t count, std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(_mutex);
  // Counts transfers that have begun, not those answered, so it can succeed while they are held.
  return _changed.wait_for(lock, bound, [&] { return _transfers.size() >= count; });
}

std::vector<ScriptedTransfer> ScriptedNetworkCoordinator::transfers() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _transfers;
}

size_t ScriptedNetworkCoordinator::transferCount() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _transfers.size();
}

// Records first and waits afterwards, so a test can see a held transfer. The wait gives up the
// mutex, which lets the test change the script or release the hold meanwhile.
std::shared_ptr<__KVRApiResponse> ScriptedNetworkCoordinator::submitPackage(const Package& package) {
  std::unique_lock<std::mutex> lock(_mutex);
  const __KVRApiRequest& request = *package->_request;
  // The URL, token and identifier are stored as strings of their own, so later changes to the
  // request do not alter what was recorded; the package itself is shared.
  _transfers.push_back({package, request.getFullUrl(request._baseUrl), request._jwtToken, request._deviceIdentifier});
  _changed.notify_all();
  _changed.wait_for(lock, kHoldBound, [this] { return !_holding; });
  // Chosen after the hold, so answers queued during it still count. Transfers held together take
  // answers in the order they wake, which may differ from the order recorded.
  ScriptedAnswer answer = _defaultAnswer;
  if (!_answers.empty()) {
    answer = _answers.front();
    _answers.pop_front();
  }
  lock.unlock();
  const auto code = static_cast<__KVRHttpResponseCode>(answer.code);
  // The message is tested before the code: code 200 with message "boom" takes this branch, while
  // code 500 without one gets "Request failed".
  if (!answer.message.empty()) {
    package->_response = std::make_shared<__KVRApiResponse>(code, answer.message, answer.body);
  } else if (__KVRApiResponse::isSuccessCode(code)) {
    package->_response = std::make_shared<__KVRApiResponse>(code, answer.body);
  } else {
    package->_response = std::make_shared<__KVRApiResponse>(code, "Request failed", answer.body);
  }
  return package->_response;
}

size_t ScriptedNetworkCoordinator::queuedCount() {
  return read<size_t>([this] { return _packageQueue.queuedCount(); });
}

size_t ScriptedNetworkCoordinator::onHoldCount() {
  return read<size_t>([this] { return _packageQueue.onHoldCount(); });
}

size_t ScriptedNetworkCoordinator::awaitingAuthenticationCount() {
  return read<size_t>([this] { return _packageQueue.awaitingAuthenticationCount(); });
}

std::vector<std::pair<int64_t, int64_t>> ScriptedNetworkCoordinator::onHoldCyclesAndIds() {
  // Copies the pairs while on the queue, so the caller never walks the live container.
  return read<std::vector<std::pair<int64_t, int64_t>>>([this] {
    std::vector<std::pair<int64_t, int64_t>> entries;
    for (const auto& [cycle, package] : _packageQueue.onHold()) entries.emplace_back(cycle, package->_id);
    return entries;
  });
}

int64_t ScriptedNetworkCoordinator::cycle() {
  return read<int64_t>([this] { return _cycle; });
}

std::string ScriptedNetworkCoordinator::jwtToken() {
  return read<std::string>([this] { return _jwtToken; });
}

std::set<std::string> ScriptedNetworkCoordinator::invalidTokens() {
  return read<std::set<std::string>>([this] { return _invalidTokens; });
}

int ScriptedNetworkCoordinator::requestsFailedInARow() {
  return read<int>([this] { return _requestsFailedInARow; });
}

bool ScriptedNetworkCoordinator::isBackingOff() {
  return read<bool>([this] { return _isBackingOff; });
}

int64_t ScriptedNetworkCoordinator::nextPackageId() {
  return read<int64_t>([this] { return _nextPackageId; });
}

// The callback holds the shared state, not the log, so a response that arrives after the log is
// destroyed still finds its mutex and vector.
__KVRNetworkOnResponse ResponseLog::callback() {
  std::shared_ptr<State> state = _state;
  return [state](std::shared_ptr<__KVRApiResponse> response) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->responses.push_back(std::move(response));
    state->changed.notify_all();
  };
}

std::vector<std::shared_ptr<__KVRApiResponse>> ResponseLog::responses() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->responses;
}

size_t ResponseLog::count() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->responses.size();
}

bool ResponseLog::waitFor(size_t count, std::chrono::milliseconds bound) const {
  std::unique_lock<std::mutex> lock(_state->mutex);
  // Returns at once when enough responses are already there, and false if the bound ends first.
  return _state->changed.wait_for(lock, bound, [&] { return _state->responses.size() >= count; });
}

}  // namespace KVR::test
