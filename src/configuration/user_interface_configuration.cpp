#include "configuration/user_interface_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "pathWidth", real(8.0), kWritable, kNoAttributes, "The width of the displayed path in points"},
    {1, "pathColor", text("0080FF"), kWritable, kNoAttributes, "The color of the displayed path in HEX format"},
    {4, "maximumZoomLevel", real(21.0), kWritable, kNoAttributes, "Maximum zoom level allowed for the map"},
    {5, "minimumZoomLevel", real(16.0), kWritable, kNoAttributes, "Minimum zoom level allowed for the map"},
    {6, "accuracyCircleStaticColour", text("007AFF"), kReadOnly, kNoAttributes, "The color used for the accuracy circle drawn around the user pin in HEX"},
    {8, "shouldFocusOnFirstUserLocation", boolean(true), kWritable, kNoAttributes, "If this parameter is true, then the map will focus on the user location when it first becomes available even if the user is browsing a different building"},
    {9, "distanceUnit", integer(0), kWritable, {"ENUM - iOS: KVRDistanceUnitType", "INCLUDE - iOS: <KavlorKit/KVRDistanceUnitType>"}, "What type of units should be used for distance in the UI"},
    {10, "pathDirectionThresholdInMeters", real(5.0), kWritable, kNoAttributes, "Distance left to the next path direction, before we stop showing remaining"},
    {11, "defaultLocationZoomLevel", real(19.0), kWritable, kNoAttributes, "Default zoom level to use while focusing to any location."},
    {12, "accessibilityAnnouncePeriodInSec", integer(10), kWritable, kNoAttributes, "Duration in seconds to repeat the same announcements, in accessibility mode."},
};

constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"accuracyCircleStaticColor", 6},
    {"maxZoomScale", 4},
    {"minZoomScale", 5},
};
// clang-format on

}  // namespace

__KVRUserInterfaceConfiguration::__KVRUserInterfaceConfiguration(bool isMutable)
    : __KVRConfigurationSection("UserInterface", isMutable) {
  addItems(kItems);
  addItemAliases(kAliases);
}
