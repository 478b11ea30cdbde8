#include "configuration/sdk_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "baseUrl", requiredText(), kReadOnly, kNoAttributes, "Base url of Kavlor Cloud instance"},
    {1, "clientIdentifier", requiredText(), kReadOnly, kNoAttributes, "Client GUID"},
    {2, "uuidList", requiredStringList(), kReadOnly, kNoAttributes, "List of Beacon UUIDs"},
    {3, "shortDeviceIdentifierMaxAge", integer(7200), kWritable, kNoAttributes, "How long a short device identifier should be kept before re-registering to update (in seconds)"},
    {4, "styleJsonUrl", text(""), kReadOnly, kNoAttributes, "style.json file used for map widget"},
    {5, "mapBaseUrl", text(""), kReadOnly, kNoAttributes, "Base url for map tiles in map widget"},
};
// clang-format on

}  // namespace

__KVRSdkConfiguration::__KVRSdkConfiguration(bool isMutable)
    : __KVRConfigurationSection("SDK", isMutable) {
  addItems(kItems);
}
