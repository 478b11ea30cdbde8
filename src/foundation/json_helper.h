// Typed access to the values of a parsed JSON document (json_reader.h) and the nlohmann JSON form of
// the variant value.
//
// Readers walk an object's entries themselves, match each key with __KVRStringHelper::equalsIgnoreCase
// and hand the entry's value to one accessor here. An accessor converts one value with a fixed set of
// coercions, or logs a WARNING and throws __KVRJsonDataError, which the reader catches at its own
// boundary; it then leaves its output unchanged. The name argument of the parse functions is the
// member's name, used in messages only. Kinds print as their JsonValueType numbers.
//
// No state: any thread, as long as the caller's parse (text and arena) outlives the call.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/json_reader.h"
#include "foundation/uuid.h"

class __KVRValue;

// The exception of JSON data of the wrong shape. Its message is a fixed code: "err_json_format" (the
// constructor without arguments), "INVALID_JSON_TYPE", "INVALID_JSON_FORMAT" or
// "err_unrecognized_json_key".
class __KVRJsonDataError : public std::runtime_error {
 public:
  __KVRJsonDataError();
  explicit __KVRJsonDataError(const std::string& message);
};

class __KVRJsonHelper {
 public:
  __KVRJsonHelper() = delete;

  // The conversions of one value; any kind not named throws "INVALID_JSON_TYPE" after a WARNING.
  // Number: the number. String: its leading number, as atof reads it (0 when there is none).
  static double doubleFromJsonValue(const JsonValue& value);
  // Number: truncated toward zero, clamped to the int range. String: its leading integer, as atoi reads
  // it (0 when there is none), clamped to the int range.
  static int intFromJsonValue(const JsonValue& value);
  // Number: not 0.0. String: "true" or "enabled", ignoring ASCII case. True and False as such.
  static bool boolFromJsonValue(const JsonValue& value);
  // Number: std::to_string of the double (six decimals). String: the text. True "true", False "false",
  // Null the empty text.
  static std::string stringFromJsonValue(const JsonValue& value);
  // An Object: each member name to its stringFromJsonValue text, trimmed; of two equal names the first
  // wins.
  static std::map<std::string, std::string> stringMapFromJsonValue(const JsonValue& value);

  // String: the text. Number: std::to_string of it. Null: the empty text (verbose). Otherwise throws
  // "err_json_format".
  static void parseString(const JsonValue& value, std::string& out, const std::string& name);
  // An Array (else "INVALID_JSON_FORMAT") whose elements all convert with stringFromJsonValue; out is
  // replaced only then. Returns a copy of out.
  static std::vector<std::string> parseStringList(const JsonValue& value, std::vector<std::string>& out,
                                                  const std::string& name);
  // String: a valid identifier text (else "err_json_format"). Null: the zero identifier (verbose).
  // Otherwise throws "err_json_format".
  static void parseUuid(const JsonValue& value, __KVRUuid& out, const std::string& name);
  // Number only (a numeric text is refused with "err_json_format"); returns the number.
  static double parseDouble(const JsonValue& value, double& out, const std::string& name);
  // Null: false. True and False as such. Anything else through boolFromJsonValue; a value it refuses
  // gives false with a WARNING. Never throws; returns what it stored in out.
  static bool parseBool(const JsonValue& value, bool& out, const std::string& name);
};

// The JSON of a variant value: integer, number, string (texts and the bytes of blobs), null, object,
// array, boolean (true when _integer is 1), or the identifier's text. Another kind leaves j unchanged.
// A blob's bytes need not be UTF-8: dump such documents with nlohmann::json::error_handler_t::replace.
void to_json(nlohmann::json& j, const __KVRValue& value);
