/*
 * Feeds JSON documents to the codec converter and compares the codecs it builds, flattened to one
 * line of text, with the expected line. Content problems are logged and the entry skipped, or the
 * step returns false; a value of the wrong JSON type throws instead. ConverterSteps exposes the
 * document step so the tests can tell these apart, since convertJson reports a throw as plain
 * false. The last test goes through convertJson and decodes a payload with the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/json_to_codec_converter.h"
#include "converter_steps.h"
#include "foundation/json_helper.h"
#include "foundation/string_helper.h"
#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_mapped_field.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using CodecSteps = ConverterSteps<__KVRJsonToCodecConverter>;

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;

// One line per codec: "lookup", or "fields[...] ops[...]" with each field as name@start+length:type
// (mapped fields add their pattern, mask and value) and each operation as kind@start+length.
std::string describe(const std::vector<std::shared_ptr<__KVRBeaconCodecInterface>>& codecs) {
  std::string text;
  for (const auto& entry : codecs) {
    if (!text.empty()) text += " | ";
    // The cast gives null for a lookup codec, which is then recognised by its serialized type 35;
    // another type prints as a question mark and fails the comparison visibly.
    auto codec = std::dynamic_pointer_cast<__KVRBeaconCodec>(entry);
    if (!codec) {
      text += entry->getSerializedType() == 35 ? "lookup" : "?";
      continue;
    }
    text += "fields[";
    for (const auto& field : codec->_fields) {
      text += field->_name + "@" + std::to_string(field->_startBit) + "+" + std::to_string(field->_bitLength) + ":" +
              std::to_string(field->_type);
      // Mapped fields derive from plain fields, so the common part is already written, with type 5
      // in the cases below.
      if (auto mapped = std::dynamic_pointer_cast<__KVRBeaconCodecMappedField>(field)) {
        // Prints the bytes as the converter stored them, after its reversal: "01-02" in the
        // document shows as 0201.
        text += " from=" + __KVRStringHelper::stringToHex(mapped->_from, "") +
                " mask=" + __KVRStringHelper::stringToHex(mapped->_mask, "") + " to=" + mapped->_to.toString();
      }
      text += ";";
    }
    text += "] ops[";
    for (const auto& operation : codec->_operations) {
      text +=
          operation->_name + "@" + std::to_string(operation->_startBit) + "+" + std::to_string(operation->_bitLength);
      if (auto encryption = std::dynamic_pointer_cast<__KVRBeaconCodecEncryption>(operation)) {
        // Printed as an unsigned number, so a key of -1 in a document shows as 4294967295.
        text += " key=" + std::to_string(encryption->_encryptionKey);
      }
      text += ";";
    }
    text += "]";
  }
  return text;
}

// Takes raw JSON members rather than values, so a case can misspell a key, leave one out or use a
// wrong type.
std::string field(const std::string& members) { return "{" + members + "}"; }
const std::string kMinor = field(R"("name": "minor", "startBit": 0, "bitLength": 16, "type": "unsignedInteger")");
// Several fields or operations are passed as one text with the commas already in it. The
// operations member is written only when there is some text for it, so most cases also cover a
// codec without that member; an empty fields text still gives an empty array.
std::string codec(const std::string& fields, const std::string& operations = "") {
  return R"({"fields": [)" + fields + "]" + (operations.empty() ? "" : R"(, "operations": [)" + operations + "]") + "}";
}
std::string operation(const std::string& members) { return "{" + members + "}"; }

// The codecs text is compared even when the result is false, because entries read before the stop
// remain in the converter. A null message means the log is not checked.
struct CodecDocumentCase {
  const char* name;
  std::string document;
  bool result;
  std::string codecs;
  const char* message = nullptr;  // a line that must have been logged (any level)
};

TEST(JsonToCodecConverter, ReadsCodecDocuments) {
  // Also the stem of the expected text in the operations case: cutting its last 5 characters
  // removes "ops[]" but keeps the space before it, so a filled list can follow.
  const std::string minorOnly = "fields[minor@0+16:1;] ops[]";
  // In this table the result is false exactly when a codec ends up without fields: the field with
  // no type is skipped as well, but minor remains beside it and the result stays true. Skipped
  // operations never turn it false. Hex digits are padded on the left before the bytes are
  // reversed, so "abc" becomes 0a bc and then bc0a. Keys keep their low 32 bits: 4294967301 is
  // 2^32 + 5 and gives 5.
  const std::vector<CodecDocumentCase> cases = {
      {"lookup then a field codec", "[\"lookup\", " + codec(kMinor) + "]", true, "lookup | " + minorOnly},
      {"a lone lookup text is not read", "\"lookup\"", true, ""},
      {"lookup in capitals, and its other name", R"(["LOOKUP", "jsonCodec"])", true, "lookup | lookup"},
      {"a single codec object", codec(kMinor), true, minorOnly},
      {"a codec without fields stops the list", "[" + codec(kMinor) + R"(, {"operations": []}, "lookup"])", false,
       minorOnly, "Invalid codec, fields not found"},
      {"empty fields: kept, but later entries are not read", "[" + codec("") + R"(, "lookup"])", false,
       "fields[] ops[]"},
      {"other top-level values give nothing", "42", true, ""},
      {"keys trimmed and without case; numbers truncated",
       codec(field(R"(" Name ": "a", "\tSTARTBIT ": 7.9, "bitlength": 8.9, "TYPE": "boolean", "extra": 1)")), true,
       "fields[a@7+8:4;] ops[]", "Ignored field extra at codec json"},
      {"start bit -999999 counts as missing",
       codec(field(R"("name": "a", "startBit": -999999, "bitLength": 8, "type": "boolean")")), false, "fields[] ops[]",
       "startbit or bitlength is not set, ignoring field"},
      {"a field without a name", codec(field(R"("startBit": 0, "bitLength": 8, "type": "boolean")")), false,
       "fields[] ops[]", "Field name is empty, ignoring field"},
      {"type names are exact", codec(field(R"("name": "a", "startBit": 0, "bitLength": 8, "type": "String")")), false,
       "fields[] ops[]", "Fieldtype `String` is unrecognised, skipping field"},
      {"a field without type is skipped", codec(field(R"("name": "a", "startBit": 0, "bitLength": 8)") + "," + kMinor),
       true, minorOnly},
      {"numbers beyond 32 bits are clamped",
       codec(field(R"("name": "a", "startBit": 1e12, "bitLength": -1e12, "type": "boolean")")), true,
       "fields[a@2147483647+-2147483648:4;] ops[]"},
      {"mapped: dashes removed, bytes reversed, type ignored",
       codec(field(R"("name": "m", "startBit": 0, "bitLength": 16, "type": "nonsense", "mappedFrom": "01-02",
                      "mappedMask": "0F-ff", "mappedTo": 1)")),
       true, "fields[m@0+16:5 from=0201 mask=ff0f to=1;] ops[]"},
      {"mapped: odd digit count",
       codec(field(R"("name": "m", "startBit": 0, "bitLength": 12, "mappedFrom": "abc", "mappedTo": "x")")), true,
       "fields[m@0+12:5 from=bc0a mask= to=\"x\";] ops[]"},
      {"mapped: null value falls back to the type",
       codec(field(R"("name": "m", "startBit": 0, "bitLength": 8, "type": "boolean", "mappedFrom": "01",
                      "mappedTo": null)")),
       true, "fields[m@0+8:4;] ops[]"},
      {"mapped: a 0x prefix gives no pattern",
       codec(field(R"("name": "m", "startBit": 0, "bitLength": 8, "type": "boolean", "mappedFrom": "0x01",
                      "mappedTo": 1)")),
       true, "fields[m@0+8:4;] ops[]", "Cannot convert \"0x01\" as hex to bytes, found non hex digits"},
      {"operations in document order",
       codec(kMinor, operation(R"("type": "scramble", "startBit": 0, "bitLength": 48)") + "," +
                         operation(R"("type": "encryption", "key": -1, "startBit": 32, "bitLength": 64)")),
       true, minorOnly.substr(0, minorOnly.size() - 5) + "ops[Scramble@0+48;Encryption@32+64 key=4294967295;]",
       "Scramble (Scramble) operation size is not multiple of 32b"},
      {"keys of 2^31 and more keep their low 32 bits",
       codec(kMinor, operation(R"("type": "encryption", "key": 3000000000, "startBit": 0, "bitLength": 32)") + "," +
                         operation(R"("type": "encryption", "key": 4294967301, "startBit": 0, "bitLength": 32)")),
       true, "fields[minor@0+16:1;] ops[Encryption@0+32 key=3000000000;Encryption@0+32 key=5;]"},
      {"skipped operations",
       codec(kMinor, operation(R"("type": "encryption", "startBit": 0, "bitLength": 32)") + "," +
                         operation(R"("type": "Encryption", "key": 1, "startBit": 0, "bitLength": 32)") + "," +
                         operation(R"("type": "scramble", "bitLength": 32)") + ", 7"),
       true, minorOnly, "Encryption operation is missing, skipping encryption operation"},
  };
  for (const CodecDocumentCase& c : cases) {
    // A new capture for each case, so a message logged by an earlier document cannot satisfy this
    // one.
    LogCapture capture(LogLevel::Verbose);
    ParsedJson json(c.document);
    // The converter is new as well, so _codecs holds only what this document gave.
    CodecSteps converter;
    EXPECT_EQ(converter.parseGlobalData(json.value()), c.result) << c.name;
    EXPECT_EQ(describe(converter._codecs), c.codecs) << c.name;
    if (c.message != nullptr) {
      bool found = false;
      // Looks for a part of the line at any level, since a logged line may carry more text than
      // the case names.
      for (const auto& line : capture.lines()) found = found || line.text.find(c.message) != std::string::npos;
      EXPECT_TRUE(found) << c.name << ": no line " << c.message;
    }
  }
}

// Here the JSON type is wrong, not the content: a missing fields member only returns false above,
// but one that is an object throws. Likewise a number among the operations is skipped, while a
// number among the codecs fails the document.
TEST(JsonToCodecConverter, MalformedStructureFailsTheDocument) {
  // Each text must occur in the first captured line; for a wrongly typed member its name is
  // enough.
  const std::vector<std::pair<std::string, const char*>> cases = {
      {"[" + codec(kMinor) + ", 5]", "Invalid json format, codec is not a json object"},
      {R"({"fields": {}})", "Invalid json format, codec fields is not a json array"},
      {"{\"fields\": [" + kMinor + "], \"operations\": 3}",
       "Invalid json format, codec operations is not a json array"},
      {codec(field(R"("name": "a", "startBit": "3", "bitLength": 8, "type": "boolean")")), "startBit"},
      {codec(kMinor, operation(R"("type": "encryption", "key": "7", "startBit": 0, "bitLength": 32)")), "key"},
  };
  for (const auto& [document, message] : cases) {
    // Starts at warnings, so verbose lines written before the error cannot take the first place.
    LogCapture capture(LogLevel::Warning);
    ParsedJson json(document);
    CodecSteps converter;
    EXPECT_THROW(converter.parseGlobalData(json.value()), __KVRJsonDataError) << document;
    // The empty check has to come first, because front() on an empty list is undefined.
    EXPECT_FALSE(capture.lines().empty() || capture.lines().front().text.find(message) == std::string::npos)
        << document;
  }
  // Codecs read before the failure stay; the whole conversion reports failure.
  ParsedJson json("[" + codec(kMinor) + ", 5]");
  CodecSteps converter;
  EXPECT_THROW(converter.parseGlobalData(json.value()), __KVRJsonDataError);
  EXPECT_EQ(converter._codecs.size(), 1u);
  // convertJson does not let the exception out; its caller sees only false.
  EXPECT_FALSE(__KVRJsonToCodecConverter().convertJson("[" + codec(kMinor) + ", 5]", -999999));
}

TEST(JsonToCodecConverter, ConvertedCodecDecodesItsPayload) {
  // Covers the whole path: a plain field, a mapped one-bit field and an encryption operation over
  // the 32 bits that hold both.
  __KVRJsonToCodecConverter converter;
  ASSERT_TRUE(converter.convertJson(
      codec(kMinor + "," + field(R"("name": "on", "startBit": 16, "bitLength": 1, "mappedFrom": "1",
                                    "mappedTo": true)"),
            operation(R"("type": "encryption", "key": 305419896, "startBit": 0, "bitLength": 32)")),
      -999999));
  // Stops the test here if the codec is missing, since element 0 is used below.
  ASSERT_EQ(converter._codecs.size(), 1u);
  // The key 305419896 is 0x12345678, in little-endian order 78 56 34 12. The payload differs from
  // it only in the third byte, 35 against 34, which is the lowest bit of that byte and so bit 16.
  // Bits 0 to 15 equal the key and come out as 0.
  std::string payload("\x78\x56\x35\x12", 4);  // minor 0 and bit 16 set once the key 0x12345678 is removed
  auto values = converter._codecs[0]->decode(payload);
  EXPECT_TRUE(values["minor"] == __KVRValue(int64_t{0}));
  // The pattern "1" matches the single bit, so the field gives its mapped value true instead of a
  // number.
  EXPECT_TRUE(values["on"] == __KVRValue(true));
}

}  // namespace
