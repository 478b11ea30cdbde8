// The JSON loading of __KVRConfigurationSection (configuration_section.h).
#include "configuration/configuration_section.h"
#include "configuration/string_list_json.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

std::string textOf(const __KVRConfigurationSection& section, const char* name, const JsonValue& value) {
  if (value.type != JsonValueType::String) {
    KVR_LOG_WARNING("[%s] Unexpected data type for config item %s", section._identifier.c_str(), name);
    throw __KVRJsonDataError("err_json_format");
  }
  return value.text();
}

// Converts the value by the item's type and stores it without the read-only check. Throws
// __KVRJsonDataError when the value does not fit the type.
void applyMember(__KVRConfigurationSection& section, const char* name, int key, const JsonValue& value) {
  if (section._integerValues.count(key) != 0) {
    section.set(section._integerValues, key, __KVRJsonHelper::intFromJsonValue(value), false);
  } else if (section._stringValues.count(key) != 0) {
    section.set(section._stringValues, key, textOf(section, name, value), false);
  } else if (section._floatValues.count(key) != 0) {
    section.set(section._floatValues, key, __KVRJsonHelper::doubleFromJsonValue(value), false);
  } else if (section._booleanValues.count(key) != 0) {
    section.set(section._booleanValues, key, __KVRJsonHelper::boolFromJsonValue(value), false);
  } else if (section._stringListValues.count(key) != 0) {
    section.set(section._stringListValues, key, KVR::stringListFromJsonValue(value), false);
  } else {
    KVR_LOG_ERROR("[%s] Config item %s exists but is not found on any typed values lists",
                  section._identifier.c_str(), name);
    throw __KVRJsonDataError("err_internal_error");
  }
}

}  // namespace

bool __KVRConfigurationSection::loadFromJson(const JsonValue& json) {
  // Only an object has members; an array's elements or a string's text name no items.
  if (json.type != JsonValueType::Object) return false;
  for (const JsonEntry* member = json.firstEntry(); member; member = member->next) {
    const char* name = member->key ? member->key : "";
    auto found = _aliases.find(__KVRStringHelper::toLowerAscii(name));
    if (found == _aliases.end() || found->second == kNoKey) {
      // The SDK section is also loaded from the whole scope object, whose other keys are no items of it.
      if (_identifier != "SDK") {
        KVR_LOG_INFO("[%s] Ignoring non-existent config item %s", _identifier.c_str(), name);
      }
      continue;
    }
    try {
      applyMember(*this, name, found->second, member->value);
    } catch (const __KVRJsonDataError&) {
      KVR_LOG_WARNING("Failed to parse config item %s", name);
    }
  }
  return true;
}
