/*
 * Describes the map and navigation display settings in a static table of items and a second table
 * of alternative names, both registered by the constructor. The rows name their keys explicitly
 * because the key numbers have gaps (2, 3 and 7 are unused), so a row's position is not its key.
 * The zoom defaults fit together: the location zoom of 19 lies between the limits 16 and 21.
 * Colours are six hex digits without a leading sign. All items are writable except the accuracy
 * circle's colour.
 */
#include "configuration/user_interface_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRUserInterfaceConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kPathWidth, "pathWidth", real(8.0), kWritable, kNoAttributes, "The width of the displayed path in points"},
    {Item::kPathColor, "pathColor", text("0080FF"), kWritable, kNoAttributes, "The color of the displayed path in HEX format"},
    {Item::kMaximumZoomLevel, "maximumZoomLevel", real(21.0), kWritable, kNoAttributes, "Maximum zoom level allowed for the map"},
    {Item::kMinimumZoomLevel, "minimumZoomLevel", real(16.0), kWritable, kNoAttributes, "Minimum zoom level allowed for the map"},
    {Item::kAccuracyCircleStaticColour, "accuracyCircleStaticColour", text("007AFF"), kReadOnly, kNoAttributes, "The color used for the accuracy circle drawn around the user pin in HEX"},
    {Item::kShouldFocusOnFirstUserLocation, "shouldFocusOnFirstUserLocation", boolean(true), kWritable, kNoAttributes, "If this parameter is true, then the map will focus on the user location when it first becomes available even if the user is browsing a different building"},
    {Item::kDistanceUnit, "distanceUnit", integer(0), kWritable, {"ENUM - iOS: KVRDistanceUnitType", "INCLUDE - iOS: <KavlorKit/KVRDistanceUnitType>"}, "What type of units should be used for distance in the UI"},
    {Item::kPathDirectionThresholdInMeters, "pathDirectionThresholdInMeters", real(5.0), kWritable, kNoAttributes, "Distance left to the next path direction, before we stop showing remaining"},
    {Item::kDefaultLocationZoomLevel, "defaultLocationZoomLevel", real(19.0), kWritable, kNoAttributes, "Default zoom level to use while focusing to any location."},
    {Item::kAccessibilityAnnouncePeriodInSec, "accessibilityAnnouncePeriodInSec", integer(10), kWritable, kNoAttributes, "Duration in seconds to repeat the same announcements, in accessibility mode."},
};

// Each alias points to an item of the table above by key and has no default of its own:
// "minZoomScale" stands for kMinimumZoomLevel.
constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"accuracyCircleStaticColor", Item::kAccuracyCircleStaticColour},
    {"maxZoomScale", Item::kMaximumZoomLevel},
    {"minZoomScale", Item::kMinimumZoomLevel},
};
// clang-format on

}  // namespace

__KVRUserInterfaceConfiguration::__KVRUserInterfaceConfiguration(bool isMutable)
    : __KVRConfigurationSection("UserInterface", isMutable) {
  addItems(kItems);
  // The aliases follow the items because they refer to keys that addItems has just registered.
  addItemAliases(kAliases);
}
