/*
 * Turns the JSON forms of a string list into one map from index to text. The entry point picks the
 * reader by the outer JSON type, and the array reader passes object elements on to a reader of
 * their own. All of them fill the same local map, and the holder is built only after they return,
 * so a throw part way leaves the caller with no partial list.
 */
#include "configuration/string_list_json.h"

#include <map>
#include <string>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

using List = std::map<int, std::string>;

// This is the count of entries, not the highest index plus one: after a single entry at index 5 it
// gives 1.
int nextIndex(const List& list) { return static_cast<int>(list.size()); }

std::string listText(const JsonValue& value) {
  if (value.type != JsonValueType::String) {
    KVR_LOG_WARNING("Values to stringLists need to be strings");
    throw __KVRJsonDataError("INVALID_JSON_TYPE");
  }
  return value.text();
}

// A member name read as C atoi reads it (0 when it is no number), through the checked accessor.
int indexFromName(char* name) {
  JsonValue text;
  text.type = JsonValueType::String;
  text.payload = name;
  return __KVRJsonHelper::intFromJsonValue(text);
}

void putElementObject(const JsonValue& element, List& list) {
  // Taken before the members are read, so it stands only if the object has no "index" member.
  int index = nextIndex(list);
  std::string text;
  for (const JsonEntry* member = element.firstEntry(); member; member = member->next) {
    const char* name = member->key ? member->key : "";
    if (__KVRStringHelper::equalsIgnoreCase(name, "index")) {
      index = __KVRJsonHelper::intFromJsonValue(member->value);
    } else if (__KVRStringHelper::equalsIgnoreCase(name, "uuid") ||
               __KVRStringHelper::equalsIgnoreCase(name, "value")) {
      text = listText(member->value);
    } else {
      KVR_LOG_WARNING("Skipping string list key %s", name);
    }
  }
  // Stored after the loop, so "index" may come before or after the text. An object with no "uuid"
  // or "value" member still takes an entry, with an empty text.
  list[index] = text;
}

void putArray(const JsonValue& value, List& list) {
  for (const JsonEntry* element = value.firstEntry(); element; element = element->next) {
    switch (element->value.type) {
      case JsonValueType::String:
        list[nextIndex(list)] = element->value.text();
        break;
      case JsonValueType::Object:
        putElementObject(element->value, list);
        break;
      default:
        KVR_LOG_WARNING("Cannot parse stringList from JsonValue, value in array has unexpected type (%d)",
                        static_cast<int>(element->value.type));
        throw __KVRJsonDataError("INVALID_JSON_TYPE");
    }
  }
}

void putObject(const JsonValue& value, List& list) {
  for (const JsonEntry* member = value.firstEntry(); member; member = member->next) {
    std::string text = listText(member->value);
    // A missing name goes to index 0, as does a name that is no number: {"2": "a", "x": "b"} gives
    // "b" at 0 and "a" at 2.
    list[member->key ? indexFromName(member->key) : 0] = text;
  }
}

}  // namespace

__KVRStringList KVR::stringListFromJsonValue(const JsonValue& value) {
  List list;
  if (value.type == JsonValueType::Array) {
    putArray(value, list);
  } else if (value.type == JsonValueType::Object) {
    putObject(value, list);
  } else {
    KVR_LOG_WARNING("String List is not a JSON array or object");
    throw __KVRJsonDataError("INVALID_JSON_FORMAT");
  }
  __KVRStringList holder(List(), true);
  holder._value = std::move(list);
  holder._isSet = true;
  return holder;
}
