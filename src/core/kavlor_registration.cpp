// The device registration that each start posts to "KavlorQueue": through the user manager, then the
// managers' start, or the stop with the reason's final state.
#include "core/kavlor.h"
#include "foundation/log.h"
#include "network/network_coordinator.h"
#include "network/user_manager.h"
#include "network/user_session.h"

namespace {

// The one failure reason that means the device is offline.
const char kNoInternet[] = "No Internet";

}  // namespace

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

__Kavlor::Registration __Kavlor::registerDevice() {
  Registration registration;
  auto credential = _params._clientCredentials.find(static_cast<int>(_params._environment));
  _userManager->setClientCredential(credential != _params._clientCredentials.end() ? credential->second : "");
  __KVRUserManager::Result result = _userManager->authenticateDevice(false);
  registration.succeeded = result._success && result._value;
  registration.reason = result._error;
  if (result._value) {
    registration.deviceIdentifier = result._value->_deviceIdentifier;
    registration.token = result._value->_jwtToken;
  }
  return registration;
}
