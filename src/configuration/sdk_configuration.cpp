/*
 * Lists the section's six items in one static table, which the constructor hands to the section
 * base. The base URL, the client identifier and the beacon UUID list are declared as required and
 * name no default here. The maximum age of the short device identifier starts at 7200 seconds,
 * which is two hours, and is the only writable item.
 */
#include "configuration/sdk_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRSdkConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kBaseUrl, "baseUrl", requiredText(), kReadOnly, kNoAttributes, "Base url of Kavlor Cloud instance"},
    {Item::kClientIdentifier, "clientIdentifier", requiredText(), kReadOnly, kNoAttributes, "Client GUID"},
    {Item::kUuidList, "uuidList", requiredStringList(), kReadOnly, kNoAttributes, "List of Beacon UUIDs"},
    {Item::kShortDeviceIdentifierMaxAge, "shortDeviceIdentifierMaxAge", integer(7200), kWritable, kNoAttributes, "How long a short device identifier should be kept before re-registering to update (in seconds)"},
    {Item::kStyleJsonUrl, "styleJsonUrl", text(""), kReadOnly, kNoAttributes, "style.json file used for map widget"},
    {Item::kMapBaseUrl, "mapBaseUrl", text(""), kReadOnly, kNoAttributes, "Base url for map tiles in map widget"},
};
// clang-format on

}  // namespace

__KVRSdkConfiguration::__KVRSdkConfiguration(bool isMutable)
    : __KVRConfigurationSection("SDK", isMutable) {
  addItems(kItems);
}
