// The device registration through the user manager, for the registration task on "KavlorQueue":
// success with the session's identifier and token, or the reason it failed.
#include "core/kavlor.h"
#include "network/user_manager.h"
#include "network/user_session.h"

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
