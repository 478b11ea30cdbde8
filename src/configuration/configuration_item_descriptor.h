// The declaration of one configuration item as a line of data, so that each section's items stand in
// one constant table in its source file, in registration order, readable against the list of items:
//
//   {0, "dataCacheMaxAgeSeconds", integer(900), kWritable, kNoAttributes, "Data Manager will only ..."},
//
// __KVRConfigurationSection::addItems registers such a table. Constants only; no state.
#pragma once

#include <cstddef>

enum class __KVRConfigurationItemType { Integer, Float, String, Boolean, StringList };

// The item's type and default. Integer defaults are 32-bit, as every section registers them.
struct __KVRConfigurationItemDefault {
  __KVRConfigurationItemType type;
  int integer;
  double real;
  bool boolean;
  const char* text;
  bool hasDefault;  // false: a required item, whose holder starts without a value
};

// Extra attribute words carried with the item (at most two are ever used); null ends the list.
struct __KVRConfigurationItemAttributes {
  const char* first;
  const char* second;
};

struct __KVRConfigurationItemDescriptor {
  int key;
  const char* name;
  __KVRConfigurationItemDefault defaultValue;
  bool isReadOnly;
  __KVRConfigurationItemAttributes extraAttributes;
  const char* description;
};

struct __KVRConfigurationAliasDescriptor {
  const char* alias;
  int key;
};

// The vocabulary of the tables.
namespace KVR::item {

constexpr __KVRConfigurationItemDefault integer(int value) {
  return {__KVRConfigurationItemType::Integer, value, 0.0, false, "", true};
}
constexpr __KVRConfigurationItemDefault real(double value) {
  return {__KVRConfigurationItemType::Float, 0, value, false, "", true};
}
constexpr __KVRConfigurationItemDefault boolean(bool value) {
  return {__KVRConfigurationItemType::Boolean, 0, 0.0, value, "", true};
}
constexpr __KVRConfigurationItemDefault text(const char* value) {
  return {__KVRConfigurationItemType::String, 0, 0.0, false, value, true};
}
// Required items: registered without a value (the empty text, the empty list).
constexpr __KVRConfigurationItemDefault requiredText() {
  return {__KVRConfigurationItemType::String, 0, 0.0, false, "", false};
}
constexpr __KVRConfigurationItemDefault requiredStringList() {
  return {__KVRConfigurationItemType::StringList, 0, 0.0, false, "", false};
}

constexpr bool kReadOnly = true;
constexpr bool kWritable = false;

constexpr __KVRConfigurationItemAttributes kNoAttributes{nullptr, nullptr};
constexpr __KVRConfigurationItemAttributes kPrivate{"Private", nullptr};

}  // namespace KVR::item
