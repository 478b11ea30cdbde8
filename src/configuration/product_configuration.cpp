/*
 * Declares six boolean switches, each read-only and false by default, in one static table and
 * hands that table to the section base on construction. It has no behaviour of its own.
 */
#include "configuration/product_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRProductConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kProductSwitch0, "productSwitch0", boolean(false), kReadOnly, kNoAttributes, ""},
    {Item::kProductSwitch1, "productSwitch1", boolean(false), kReadOnly, kNoAttributes, ""},
    {Item::kProductSwitch2, "productSwitch2", boolean(false), kReadOnly, kNoAttributes, ""},
    {Item::kProductSwitch3, "productSwitch3", boolean(false), kReadOnly, kNoAttributes, ""},
    {Item::kProductSwitch4, "productSwitch4", boolean(false), kReadOnly, kNoAttributes, ""},
    {Item::kProductSwitch5, "productSwitch5", boolean(false), kReadOnly, kNoAttributes, ""},
};
// clang-format on

}  // namespace

__KVRProductConfiguration::__KVRProductConfiguration(bool isMutable)
    : __KVRConfigurationSection("Product", isMutable) {
  // kItems has static storage duration, so the descriptors and their name strings stay valid
  // however long the section lives.
  addItems(kItems);
}
