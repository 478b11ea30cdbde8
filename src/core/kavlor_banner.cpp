// The library information banner that the core object logs at each start, on "KavlorQueue".
#include <string>

#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "foundation/log.h"
#include "network/device_description.h"
#include "network/user_manager.h"
#include "network/user_session.h"

void __Kavlor::logLibraryInformation() const {
  __KVRDeviceDescription device = KVR::deviceDescription();
  std::string banner;
  banner += "========== KAVLOR LIBRARY INFO ==========\n";
  banner += "Library Version : " + device._libraryVersion + "\n";
  banner += device._deviceOs + " Version : " + device._deviceOsVersion + "\n";
  banner += "Configured Endpoint : " + _baseUrl + "\n";
  banner += "User ID : " + bannerUserIdentifier() + "\n";
  banner += "Client : " + _clientInternalIdentifier + " (" + _params._storageIdentifier + ")\n";
  banner += "Kavlor Mode : " + KVR::environmentName(_params._environment) + "\n";
  banner += "=========================================";
  KVR_LOG_INFO("\n%s", banner.c_str());
}

std::string __Kavlor::bannerUserIdentifier() const {
  std::shared_ptr<__KVRUserSession> session = _userManager->getUserSession();
  return session ? session->_deviceIdentifier : "N/A";
}
