/*
 * Turns codec entries into objects that describe how beacon bits are read. parseGlobalData hands
 * each entry to parseCodec, which appends either a lookup codec or a field codec filled by
 * parseFields and parseOperations. Those two collect the members of an element into locals first,
 * because members may come in any order, and judge them once the element is fully read. addField
 * then picks the kind of field. The order of codecs, fields and operations follows the document.
 */
#include "content/json_to_codec_converter.h"

#include <cstdint>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_mapped_field.h"
#include "input_model/beacon_codec_scramble.h"
#include "input_model/json_beacon_codec.h"

namespace {

// A bit position or length of the document, truncated toward zero and clamped to 32 bits.
int readBitNumber(const JsonValue& value, const char* name) {
  double number = 0.0;
  __KVRJsonHelper::parseDouble(value, number, name);
  return KVR::checkedIntegerFromDouble<int>(number);
}

// A key sent as an unsigned 32-bit number would not fit a signed conversion: read through 64 bits and
// keep the low 32, which leaves every signed 32-bit key as it was.
int64_t readKey(const JsonValue& value) {
  // A double holds every 32-bit integer exactly, so nothing is lost on the way: 4294967295 arrives
  // here whole, where a conversion to int would have to clamp it to 2147483647.
  double number = 0.0;
  __KVRJsonHelper::parseDouble(value, number, "key");
  return KVR::checkedIntegerFromDouble<long long>(number);
}

// A "mappedFrom" or "mappedMask" text (most significant byte first, "-" allowed) as hex of its bytes in
// the reverse order, least significant first.
std::string readPattern(const JsonValue& value, const char* name) {
  std::string text;
  __KVRJsonHelper::parseString(value, text, name);
  // Dashes go first so that the text is plain byte pairs when it is reversed: "01-02-0A" becomes
  // "01020A" and then "0A0201".
  return __KVRStringHelper::reverseHexByteOrder(__KVRStringHelper::replaceAll(text, "-", ""));
}

bool isLookupMarker(const JsonValue& entry) {
  return entry.type == JsonValueType::String && (__KVRStringHelper::equalsIgnoreCase(entry.text(), "jsonCodec") ||
                                                 __KVRStringHelper::equalsIgnoreCase(entry.text(), "lookup"));
}

// Gives the numeric code of a type name, or -1 for an unknown one. The match is exact, so
// "Boolean" is unknown. addField takes any negative code as unrecognised, so the enumerators must
// not be negative.
int fieldTypeCode(const std::string& type) {
  if (type == "string") return static_cast<int>(__KVRBeaconCodecFieldType::String);
  if (type == "unsignedInteger") return static_cast<int>(__KVRBeaconCodecFieldType::UnsignedInteger);
  if (type == "signedInteger") return static_cast<int>(__KVRBeaconCodecFieldType::SignedInteger);
  if (type == "normalizedFloat") return static_cast<int>(__KVRBeaconCodecFieldType::NormalizedFloat);
  if (type == "boolean") return static_cast<int>(__KVRBeaconCodecFieldType::Boolean);
  return -1;
}

}  // namespace

bool __KVRJsonToCodecConverter::parseGlobalData(const JsonValue& document) {
  if (document.type == JsonValueType::Array) {
    bool ok = true;
    // The first entry that yields false ends the loop and the document; codecs appended before it
    // stay in `_codecs`. An empty array gives true and no codecs.
    for (const JsonEntry* entry = document.firstEntry(); entry != nullptr && ok; entry = entry->next) {
      ok = parseCodec(entry->value);
    }
    return ok;
  }
  if (document.type == JsonValueType::Object) return parseCodec(document);
  return true;
}

bool __KVRJsonToCodecConverter::parseCodec(const JsonValue& entry) {
  if (isLookupMarker(entry)) {
    // The marker takes a slot of its own, which keeps positions: "lookup" followed by a codec
    // object gives the lookup codec at index 0 and the field codec at index 1.
    _codecs.push_back(std::make_shared<__KVRJsonBeaconCodec>());
    return true;
  }
  if (entry.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid json format, codec is not a json object");
    throw __KVRJsonDataError();
  }
  // The codec is filled outside `_codecs`, so a throw during the member walk leaves no half-read
  // codec in the list. A repeated "fields" or "operations" key adds to the same codec.
  auto codec = std::make_shared<__KVRBeaconCodec>();
  bool hasFields = false;
  for (const JsonEntry* member = entry.firstEntry(); member != nullptr; member = member->next) {
    if (keyMatches(member->key, "fields")) {
      if (member->value.type != JsonValueType::Array) {
        KVR_LOG_WARNING("Invalid json format, codec fields is not a json array");
        throw __KVRJsonDataError();
      }
      parseFields(member->value, codec);
      // This records that the key was there, not that a field survived. With an empty array, or
      // one whose fields were all skipped, the verdict is left to isValid below.
      hasFields = true;
    } else if (keyMatches(member->key, "operations")) {
      if (member->value.type != JsonValueType::Array) {
        KVR_LOG_WARNING("Invalid json format, codec operations is not a json array");
        throw __KVRJsonDataError();
      }
      parseOperations(member->value, codec);
    } else {
      KVR_LOG_VERBOSE("Ignored `%s` at codec json", member->key);
    }
  }
  if (!hasFields) {
    KVR_LOG_WARNING("Invalid codec, fields not found");
    return false;
  }
  // The codec is appended before its validity is asked, so after a false result it is still the
  // last element; the list counts only when the conversion succeeded.
  _codecs.push_back(codec);
  return codec->isValid();
}

void __KVRJsonToCodecConverter::parseFields(const JsonValue& fields, const std::shared_ptr<__KVRBeaconCodec>& codec) {
  for (const JsonEntry* element = fields.firstEntry(); element != nullptr; element = element->next) {
    if (element->value.type != JsonValueType::Object) {
      KVR_LOG_WARNING("Invalid json format, codec field is not a json object");
      continue;
    }
    // These locals start afresh for each element, so a member left out cannot inherit the value of
    // the field before it.
    std::string name;
    std::string type;
    std::string mappedFrom;
    std::string mappedMask;
    __KVRValue mappedTo;
    // kUnsetInteger marks a member that was not given. A document that sends exactly that number
    // is treated as if it had sent none.
    int startBit = KVR::kUnsetInteger;
    int bitLength = KVR::kUnsetInteger;
    for (const JsonEntry* member = element->value.firstEntry(); member != nullptr; member = member->next) {
      const char* key = member->key;
      if (keyMatches(key, "name")) {
        __KVRJsonHelper::parseString(member->value, name, "name");
      } else if (keyMatches(key, "type")) {
        __KVRJsonHelper::parseString(member->value, type, "type");
      } else if (keyMatches(key, "startBit")) {
        startBit = readBitNumber(member->value, "startBit");
      } else if (keyMatches(key, "bitLength")) {
        bitLength = readBitNumber(member->value, "bitLength");
      } else if (keyMatches(key, "mappedFrom")) {
        mappedFrom = readPattern(member->value, "mappedFrom");
      } else if (keyMatches(key, "mappedMask")) {
        mappedMask = readPattern(member->value, "mappedMask");
      } else if (keyMatches(key, "mappedTo")) {
        mappedTo = __KVRValue(member->value);
      } else {
        KVR_LOG_VERBOSE("Ignored field %s at codec json", key);
      }
    }
    addField(codec, name, startBit, bitLength, type, mappedFrom, mappedMask, mappedTo);
  }
}

// Adds at most one field, trying a mapping first and the type name second. A name, a start bit and
// a bit length are needed in both cases; without them the field is dropped and the codec goes on.
void __KVRJsonToCodecConverter::addField(const std::shared_ptr<__KVRBeaconCodec>& codec, const std::string& name,
                                         int startBit, int bitLength, const std::string& type,
                                         const std::string& mappedFrom, const std::string& mappedMask,
                                         const __KVRValue& mappedTo) {
  if (name.empty()) {
    KVR_LOG_VERBOSE("Field name is empty, ignoring field");
    return;
  }
  if (startBit == KVR::kUnsetInteger || bitLength == KVR::kUnsetInteger) {
    KVR_LOG_WARNING("startbit or bitlength is not set, ignoring field");
    return;
  }
  // A usable mapping wins over the type: with type "boolean", mappedFrom "01" and a non-null
  // mappedTo, the result is a mapped field and the type is not looked at. If mappedTo is Null, the
  // pattern is ignored and the type decides.
  if (!mappedFrom.empty() && mappedTo.getType() != __KVRValueType::Null) {
    codec->_fields.push_back(std::make_shared<__KVRBeaconCodecMappedField>(
        startBit, bitLength, name, __KVRStringHelper::hexToString(mappedFrom), mappedTo,
        __KVRStringHelper::hexToString(mappedMask)));
    return;
  }
  // With neither a usable mapping nor a type there is nothing to build, and the field is dropped
  // without a log line.
  if (type.empty()) return;
  int code = fieldTypeCode(type);
  if (code < 0) {
    KVR_LOG_WARNING("Fieldtype `%s` is unrecognised, skipping field", type.c_str());
    return;
  }
  codec->_fields.push_back(std::make_shared<__KVRBeaconCodecField>(startBit, bitLength, name, code));
}

void __KVRJsonToCodecConverter::parseOperations(const JsonValue& operations,
                                                const std::shared_ptr<__KVRBeaconCodec>& codec) {
  for (const JsonEntry* element = operations.firstEntry(); element != nullptr; element = element->next) {
    if (element->value.type != JsonValueType::Object) {
      KVR_LOG_WARNING("Invalid json format, codec operation is not a json object");
      continue;
    }
    std::string type;
    // The key is 64 bits wide so that a large unsigned key keeps its own value when compared with
    // the unset marker; in 32 bits it could wrap onto it.
    int64_t key = KVR::kUnsetInteger;
    int startBit = KVR::kUnsetInteger;
    int bitLength = KVR::kUnsetInteger;
    for (const JsonEntry* member = element->value.firstEntry(); member != nullptr; member = member->next) {
      const char* name = member->key;
      if (keyMatches(name, "type")) {
        __KVRJsonHelper::parseString(member->value, type, "type");
      } else if (keyMatches(name, "key")) {
        key = readKey(member->value);
      } else if (keyMatches(name, "startBit")) {
        startBit = readBitNumber(member->value, "startBit");
      } else if (keyMatches(name, "bitLength")) {
        bitLength = readBitNumber(member->value, "bitLength");
      } else {
        KVR_LOG_VERBOSE("Ignored operation %s at codec json", name);
      }
    }
    // Both kinds of operation need a bit range, so this check comes before the type is looked at.
    if (startBit == KVR::kUnsetInteger || bitLength == KVR::kUnsetInteger) {
      KVR_LOG_WARNING("startbit or bitlength is not set, ignoring operation");
      continue;
    }
    // Only encryption needs a key; a scramble operation ignores one. Type names must match
    // exactly, and an operation of another type adds nothing.
    if (type == "encryption") {
      if (key == KVR::kUnsetInteger) {
        KVR_LOG_WARNING("Encryption operation is missing, skipping encryption operation");
        continue;
      }
      // Going through uint64_t makes the mask work on the two's complement bits: keys -1 and
      // 4294967295 both become 0xFFFFFFFF.
      codec->_operations.push_back(std::make_shared<__KVRBeaconCodecEncryption>(
          startBit, bitLength, static_cast<uint32_t>(static_cast<uint64_t>(key) & 0xFFFFFFFFu)));
    } else if (type == "scramble") {
      codec->_operations.push_back(std::make_shared<__KVRBeaconCodecScramble>(startBit, bitLength));
    }
  }
}
