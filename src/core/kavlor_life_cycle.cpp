// The core object's state machine: start, the registration task it posts, stop and the state they
// report. Every state change runs on
// "KavlorQueue"; start and stop wait there for their task, stop first ends what holds the network.
// Start and stop called from other threads run one at a time.
#include "core/kavlor.h"
#include "foundation/dispatch_queue.h"
#include "foundation/log.h"
#include "network/network_coordinator.h"

namespace {

// The one failure reason that means the device is offline.
const char kNoInternet[] = "No Internet";

bool isStarted(__KavlorState state) { return static_cast<int>(state) >= 1; }

}  // namespace

void __Kavlor::setState(__KavlorState state) {
  if (_state.load() == state) return;
  _state.exchange(state);
  KVR_LOG_INFO("Kavlor state: %s", KVR::kavlorStateName(state));
  _params._stateCallback(state);
}

// A stop does part of its work before its task (the coordinator's stop, which may take a while): a
// start called meanwhile would run first and be ended by it, and a start whose thread is slow to post
// its task could run after a stop called later. Whole calls one at a time keep the caller's order. A
// call from a state callback runs inline on the queue, whose caller may hold the mutex already.
std::unique_lock<std::mutex> __Kavlor::lifeCycleCall() {
  if (_queue->isCurrent()) return std::unique_lock<std::mutex>();
  return std::unique_lock<std::mutex>(_lifeCycleCallMutex);
}

void __Kavlor::start() {
  const std::unique_lock<std::mutex> call = lifeCycleCall();
  _queue->dispatchSync([this] { startTask(); });
}

void __Kavlor::startTask() {
  if (isStarted(_state.load())) {
    KVR_LOG_ERROR("Kavlor is already started, will do nothing");
    return;
  }
  const unsigned generation = ++_lifeCycleGeneration;
  setState(__KavlorState::Configuring);
  // A stop from the state callback has ended this start already.
  if (generation != _lifeCycleGeneration) return;
  if (_params._internalFilesPath.empty()) {
    KVR_LOG_ERROR("Missing internal files path, Kavlor will not start");
    setState(__KavlorState::Off);
    return;
  }
  if (_baseUrl.empty() || _clientInternalIdentifier.empty()) {
    KVR_LOG_ERROR("Base url and/or clientInternalIdentifier is not set, Kavlor will not start");
    setState(__KavlorState::Off);
    return;
  }
  logLibraryInformation();
  if (_networkCoordinator) _networkCoordinator->start();
  _queue->dispatchAsync([this, generation] { registrationTask(generation); });
}

void __Kavlor::registrationTask(unsigned generation) {
  // A stop task that ran after this task was posted has set the final state already; a stop still in
  // progress has its task behind this one, which does.
  if (generation != _lifeCycleGeneration || _isStopping.load()) return;
  setState(__KavlorState::Registering);
  if (generation != _lifeCycleGeneration) return;  // stopped from the state callback
  Registration registration = registerDevice();
  // The stop waiting behind this task finishes the job.
  if (_isStopping.load()) return;
  if (registration.succeeded) {
    if (_networkCoordinator) {
      _networkCoordinator->setDeviceIdentifier(registration.deviceIdentifier);
      _networkCoordinator->setJwtToken(registration.token);
    }
    startManagers();
    setState(__KavlorState::Running);
    return;
  }
  KVR_LOG_ERROR("Device registration failed, stopping (reason: %s)", registration.reason.c_str());
  __KavlorState finalState =
      registration.reason == kNoInternet ? __KavlorState::NoInternet : __KavlorState::FailedRegistration;
  if (_networkCoordinator) _networkCoordinator->stop();
  stopInternal(finalState);
}

void __Kavlor::stop() {
  const std::unique_lock<std::mutex> call = lifeCycleCall();
  _isStopping.exchange(true);
  // The managers whose stop flushes uploads stop first, while the coordinator still writes their
  // persistent packages, so that what they hold goes out at the next start.
  if (_state.load() == __KavlorState::Running) stopFlushingManagers();
  if (_networkCoordinator) _networkCoordinator->stop();
  if (!_queue->dispatchSync([this] { stopTask(__KavlorState::Off, true); })) _isStopping.exchange(false);
}

void __Kavlor::stopInternal(__KavlorState finalState) {
  _queue->dispatchSync([this, finalState] { stopTask(finalState, false); });
}

void __Kavlor::stopTask(__KavlorState finalState, bool endsStop) {
  ++_lifeCycleGeneration;  // a registration still queued belongs to a start that this stop ends
  __KavlorState state = _state.load();
  // A start that ran between the coordinator's stop and this task has started the coordinator again.
  if (endsStop && state == __KavlorState::Configuring && _networkCoordinator) _networkCoordinator->stop();
  if (state == __KavlorState::Registering || state == __KavlorState::Running) {
    stopManagers();
    waitForContentUpdates();
  }
  // Cleared before the final state is reported, so that a start from the state callback is not taken
  // for one that this stop is ending.
  if (endsStop) _isStopping.exchange(false);
  setState(finalState);
}
