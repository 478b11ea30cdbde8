#include "configuration/location_sharing_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRLocationSharingConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kOnlineLocationPollFrequencyInSeconds, "onlineLocationPollFrequencyInSeconds", real(10.0), kWritable, kNoAttributes, "How often to poll for shared locations in seconds"},
    {Item::kPositionUploadIntervalInSeconds, "positionUploadIntervalInSeconds", real(20.0), kWritable, kNoAttributes, "How often to upload locations in seconds while the app is the foreground"},
    {Item::kPositionUploadIntervalBackgroundInSeconds, "positionUploadIntervalBackgroundInSeconds", real(900.0), kWritable, kNoAttributes, "How often to upload locations in seconds while the app is the background"},
    {Item::kMaxAgeOnlineLocationsInSeconds, "maxAgeOnlineLocationsInSeconds", real(3600.0), kWritable, kNoAttributes, "Max age of online locations, supplied as a parameter to polling location requests in seconds"},
    {Item::kMaxAgeAssetLocationsInSeconds, "maxAgeAssetLocationsInSeconds", real(3600.0), kWritable, kNoAttributes, "Max age of asset locations, supplied as a parameter to polling location requests in seconds"},
    {Item::kIsSeeOtherPeopleOnlineEnabled, "isSeeOtherPeopleOnlineEnabled", boolean(false), kWritable, kNoAttributes, "Whether receiving locations from online is enabled"},
    {Item::kShouldUploadLocationDataOnSite, "shouldUploadLocationDataOnSite", boolean(false), kWritable, kNoAttributes, "Whether user locations that are on-site should be uploaded"},
    {Item::kShouldUploadLocationDataOffSite, "shouldUploadLocationDataOffSite", boolean(false), kWritable, kNoAttributes, "Whether user locations that are off-site (only have GPS information) should be uploaded"},
};
// clang-format on

}  // namespace

__KVRLocationSharingConfiguration::__KVRLocationSharingConfiguration(bool isMutable)
    : __KVRConfigurationSection("LocationSharing", isMutable) {
  addItems(kItems);
}
