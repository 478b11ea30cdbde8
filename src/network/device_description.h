// The process-wide description of the library build and of the device: the version that every
// backend request sends in its "version: " header, the operating system of its "platform: " header,
// and the device details that the request builders and the start banner read. The core object
// writes it while it is created and while it applies start parameters; dispatcher threads read it
// during transfers, so every access goes through one lock and hands out a copy.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/number_conversion.h"

struct __KVRDeviceDescription {
  std::string _libraryVersion = "Unknown";
  // The integer before the first "." of the version; -999999 when it does not parse.
  int32_t _libraryMajorVersion = KVR::kUnsetInteger;
  std::string _deviceOs = "Unknown";
  std::string _deviceOsVersion = "-.-.-";
  std::string _deviceManufacturer = "UnknownManufacturer";
  std::string _deviceModel = "UnknownDevice";
};

namespace KVR {

// A copy of the current description.
__KVRDeviceDescription deviceDescription();
// Replaces the whole description.
void setDeviceDescription(const __KVRDeviceDescription& description);

}  // namespace KVR
