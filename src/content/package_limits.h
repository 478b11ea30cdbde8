// __KVRPackageLimits: how much the offline content package may unpack to. A package over any limit is
// refused whole, before or while it is read, so that a small archive cannot spend unbounded memory,
// disk or time. The defaults are the build settings; tests and the fuzz target pass smaller ones.
#pragma once

#include <cstdint>

#include "content/content_settings.h"

struct __KVRPackageLimits {
  uint64_t maxEntryBytes = KVR::contentSettings::kPackageMaxEntryBytes;  // inflated, declared or actual
  uint64_t maxTotalBytes = KVR::contentSettings::kPackageMaxTotalBytes;  // all entries together
  uint64_t maxEntries = KVR::contentSettings::kPackageMaxEntries;
  uint64_t maxSignatureBytes = KVR::contentSettings::kPackageMaxSignatureBytes;
};
