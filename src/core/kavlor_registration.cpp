// The core object's use of the user manager: device registration and the banner's user line.
#include "core/kavlor.h"

__Kavlor::Registration __Kavlor::registerDevice() {
  Registration registration;
  registration.reason = "User manager is not available";
  return registration;
}

std::string __Kavlor::bannerUserIdentifier() const { return "N/A"; }
