/*
 * Turns the text of a registration answer into a user session. convertJson parses a copy of the
 * text, unwraps up to two envelope levels with findMember and passes the innermost value to
 * parseGlobalData, whose result says whether a token was found.
 */
#include "network/json_to_user_session_converter.h"

#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/json_arena.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

// The first member whose trimmed name is one of the names (any case); null when there is none.
const JsonValue* findMember(const JsonValue& object, std::initializer_list<const char*> names) {
  // The order in the document decides, not the order of the names: in {"results":[],"body":{}} a
  // search for body or results finds "results".
  for (const JsonEntry* entry = object.firstEntry(); entry != nullptr; entry = entry->next) {
    if (entry->key == nullptr) continue;
    const std::string name = __KVRStringHelper::trim(entry->key);
    for (const char* wanted : names) {
      if (__KVRStringHelper::equalsIgnoreCase(name.c_str(), wanted)) return &entry->value;
    }
  }
  return nullptr;
}

}  // namespace

__KVRJsonToUserSessionConverter::__KVRJsonToUserSessionConverter(const std::string& deviceIdentifier)
    : _deviceIdentifier(deviceIdentifier) {}

bool __KVRJsonToUserSessionConverter::convertJson(const std::string& text, int /*siteId*/) {
  if (text.empty()) {
    KVR_LOG_ERROR("Empty string passed, cannot convert to JSON");
    return false;
  }
  // The parser gets a writable copy and no length, so the added zero marks the end.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  JsonArena arena;
  JsonValue document;
  char* end = nullptr;
  const JsonParseResult parsed = KVR::parseJson(buffer.data(), &end, document, arena);
  if (parsed != JsonParseResult::Ok) {
    const std::string reason =
        "(error " + std::to_string(static_cast<int>(parsed)) + ", " + std::to_string(text.size()) + " bytes)";
    KVR_LOG_ERROR("Given JSON is not OK! %s", reason.c_str());
    return false;
  }
  try {
    const JsonValue* body = document.type == JsonValueType::Object
                                ? findMember(document, {"body", "result", "results"})
                                : nullptr;
    if (body == nullptr) body = &document;
    if (body->type != JsonValueType::Object && body->type != JsonValueType::Array) {
      KVR_LOG_WARNING("Invalid JSON format, 'body' is not a JSON object");
      // Caught by the handler below, which logs it and returns false.
      throw __KVRJsonDataError();
    }
    // {"body":{"data":{"a":1}}} yields {"a":1}; an array body is used as it is.
    const JsonValue* data =
        body->type == JsonValueType::Object ? findMember(*body, {"data", "results", "result"}) : nullptr;
    return parseGlobalData(data != nullptr ? *data : *body);
  } catch (const std::exception& e) {
    KVR_LOG_ERROR("An exception occurred while parsing json data: %s", e.what());
    return false;
  }
}

bool __KVRJsonToUserSessionConverter::parseGlobalData(const JsonValue& data) {
  // The old session is replaced before the token is checked, so it is gone even when this returns
  // false.
  _userSession = __KVRUserSession(data, _deviceIdentifier);
  return !_userSession._jwtToken.empty();
}
