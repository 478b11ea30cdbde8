#include "foundation/json_helper.h"

#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "foundation/value.h"

namespace {

int kindNumber(const JsonValue& value) { return static_cast<int>(value.type); }

[[noreturn]] void throwInvalidType() { throw __KVRJsonDataError("INVALID_JSON_TYPE"); }

// The leading decimal integer of a text as atoi reads it, but clamped to the int range where atoi's
// result is undefined.
int leadingInteger(const char* text) {
  long long number = std::strtoll(text, nullptr, 10);
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

}  // namespace

__KVRJsonDataError::__KVRJsonDataError() : std::runtime_error("err_json_format") {}

__KVRJsonDataError::__KVRJsonDataError(const std::string& message) : std::runtime_error(message) {}

double __KVRJsonHelper::doubleFromJsonValue(const JsonValue& value) {
  if (value.type == JsonValueType::Number) return value.number;
  if (value.type == JsonValueType::String) return std::atof(value.text());
  KVR_LOG_WARNING("Cannot parse double from JsonValue, value has unexpected type (%d)", kindNumber(value));
  throwInvalidType();
}

int __KVRJsonHelper::intFromJsonValue(const JsonValue& value) {
  if (value.type == JsonValueType::Number) return KVR::checkedIntegerFromDouble<int>(value.number);
  if (value.type == JsonValueType::String) return leadingInteger(value.text());
  KVR_LOG_WARNING("Cannot parse int from JsonValue, value has unexpected type (%d)", kindNumber(value));
  throwInvalidType();
}

bool __KVRJsonHelper::boolFromJsonValue(const JsonValue& value) {
  switch (value.type) {
    case JsonValueType::Number:
      return value.number != 0.0;
    case JsonValueType::String:
      return __KVRStringHelper::equalsIgnoreCase(value.text(), "true") ||
             __KVRStringHelper::equalsIgnoreCase(value.text(), "enabled");
    case JsonValueType::True:
      return true;
    case JsonValueType::False:
      return false;
    default:
      KVR_LOG_WARNING("Cannot parse bool from JsonValue, value has unexpected type (%d)", kindNumber(value));
      throwInvalidType();
  }
}

std::string __KVRJsonHelper::stringFromJsonValue(const JsonValue& value) {
  switch (value.type) {
    case JsonValueType::Number:
      return std::to_string(value.number);
    case JsonValueType::String:
      return value.text();
    case JsonValueType::True:
      return "true";
    case JsonValueType::False:
      return "false";
    case JsonValueType::Null:
      return std::string();
    default:
      KVR_LOG_WARNING("Cannot parse string from JsonValue, value has unexpected type (%d)", kindNumber(value));
      throwInvalidType();
  }
}

std::map<std::string, std::string> __KVRJsonHelper::stringMapFromJsonValue(const JsonValue& value) {
  if (value.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Cannot parse string map from JsonValue, value has unexpected type (%d)", kindNumber(value));
    throwInvalidType();
  }
  std::map<std::string, std::string> texts;
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    std::string text = __KVRStringHelper::trim(stringFromJsonValue(entry->value));
    texts.emplace(entry->key, std::move(text));
  }
  return texts;
}

void __KVRJsonHelper::parseString(const JsonValue& value, std::string& out, const std::string& name) {
  switch (value.type) {
    case JsonValueType::Number:
      out = std::to_string(value.number);
      break;
    case JsonValueType::String:
      out = value.text();
      break;
    case JsonValueType::Null:
      KVR_LOG_VERBOSE("%s is null, setting as empty string", name.c_str());
      out.clear();
      break;
    default:
      KVR_LOG_WARNING("Invalid json format, %s is not a json string", name.c_str());
      throw __KVRJsonDataError();
  }
}

std::vector<std::string> __KVRJsonHelper::parseStringList(const JsonValue& value, std::vector<std::string>& out,
                                                          const std::string& name) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("%s is not a JSON array", name.c_str());
    throw __KVRJsonDataError("INVALID_JSON_FORMAT");
  }
  std::vector<std::string> texts;
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    texts.push_back(stringFromJsonValue(entry->value));
  }
  out = std::move(texts);
  return out;
}

void __KVRJsonHelper::parseUuid(const JsonValue& value, __KVRUuid& out, const std::string& name) {
  switch (value.type) {
    case JsonValueType::String:
      if (!__KVRUuid::isValidUuidString(value.text(), true)) {
        KVR_LOG_WARNING("'%s' (%s) is not a valid UUID string", value.text(), name.c_str());
        throw __KVRJsonDataError();
      }
      out = __KVRUuid::fromString(value.text());
      break;
    case JsonValueType::Null:
      KVR_LOG_VERBOSE("%s is null, setting as empty UUID", name.c_str());
      out = __KVRUuid();
      break;
    default:
      KVR_LOG_WARNING("Invalid json format, %s is not a json string, tag type=%d", name.c_str(), kindNumber(value));
      throw __KVRJsonDataError();
  }
}

double __KVRJsonHelper::parseDouble(const JsonValue& value, double& out, const std::string& name) {
  if (value.type != JsonValueType::Number) {
    KVR_LOG_WARNING("Invalid json format, %s is not a json number", name.c_str());
    throw __KVRJsonDataError();
  }
  out = value.number;
  return out;
}

bool __KVRJsonHelper::parseBool(const JsonValue& value, bool& out, const std::string& name) {
  switch (value.type) {
    case JsonValueType::Null:
      out = false;
      break;
    case JsonValueType::True:
    case JsonValueType::False:
      out = value.type == JsonValueType::True;
      break;
    default:
      try {
        out = boolFromJsonValue(value);
      } catch (const __KVRJsonDataError&) {
        KVR_LOG_WARNING("Failed to parse boolean for %s, returning false", name.c_str());
        out = false;
      }
  }
  return out;
}

void to_json(nlohmann::json& j, const __KVRValue& value) {
  switch (value.getType()) {
    case __KVRValueType::Integer:
      j = value.getInteger();
      break;
    case __KVRValueType::Real:
      j = value.getReal();
      break;
    case __KVRValueType::Text:
    case __KVRValueType::Blob:
      j = value.getData();
      break;
    case __KVRValueType::Null:
      j = nullptr;
      break;
    case __KVRValueType::Map: {
      nlohmann::json object = nlohmann::json::object();
      for (const auto& entry : value.getMap()) {
        object[entry.first] = entry.second ? nlohmann::json(*entry.second) : nlohmann::json(nullptr);
      }
      j = std::move(object);
      break;
    }
    case __KVRValueType::Array: {
      nlohmann::json array = nlohmann::json::array();
      for (const auto& element : value.getArray()) {
        array.push_back(element ? nlohmann::json(*element) : nlohmann::json(nullptr));
      }
      j = std::move(array);
      break;
    }
    case __KVRValueType::Bool:
      j = value.getInteger() == 1;
      break;
    case __KVRValueType::Uuid:
      j = value.getUuid().toString();
      break;
  }
}
