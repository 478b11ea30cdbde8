#include "configuration/product_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "productSwitch0", boolean(false), kReadOnly, kNoAttributes, ""},
    {1, "productSwitch1", boolean(false), kReadOnly, kNoAttributes, ""},
    {2, "productSwitch2", boolean(false), kReadOnly, kNoAttributes, ""},
    {3, "productSwitch3", boolean(false), kReadOnly, kNoAttributes, ""},
    {4, "productSwitch4", boolean(false), kReadOnly, kNoAttributes, ""},
    {5, "productSwitch5", boolean(false), kReadOnly, kNoAttributes, ""},
};
// clang-format on

}  // namespace

__KVRProductConfiguration::__KVRProductConfiguration(bool isMutable)
    : __KVRConfigurationSection("Product", isMutable) {
  addItems(kItems);
}
