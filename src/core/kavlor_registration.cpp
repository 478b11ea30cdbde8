// The core object's use of the user manager in its life cycle: the device registration and the
// banner's user line.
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

std::string __Kavlor::bannerUserIdentifier() const {
  std::shared_ptr<__KVRUserSession> session = _userManager->getUserSession();
  return session ? session->_deviceIdentifier : "N/A";
}
