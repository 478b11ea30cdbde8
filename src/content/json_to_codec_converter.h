// __KVRJsonToCodecConverter: reads the codecs document (data type Codec) into the list of beacon
// codecs: an array of codec entries or one entry, each the text "jsonCodec"/"lookup" (the place of the
// lookup codec) or a field codec object with "fields" and optional "operations". Keys are trimmed and
// compared ignoring case; type names are compared exactly. Malformed structure throws
// __KVRJsonDataError (the base reports the document as failed); a bad field or operation is skipped by
// itself. The document is outside input: every number goes through the checked conversion.
// One converter per document, used by one thread; the caller reads `_codecs` afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/json_base_converter.h"
#include "foundation/value.h"
#include "input_model/beacon_codec.h"

class __KVRJsonToCodecConverter : public __KVRJsonBaseConverter {
 public:
  std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> _codecs;

 protected:
  // An array: its entries in order while each gives a usable codec; an object: that codec; anything
  // else: nothing, and true.
  bool parseGlobalData(const JsonValue& document) override;
  // Appends at most one codec; true when the entry gave a usable one.
  bool parseCodec(const JsonValue& entry);
  void parseFields(const JsonValue& fields, const std::shared_ptr<__KVRBeaconCodec>& codec);
  void parseOperations(const JsonValue& operations, const std::shared_ptr<__KVRBeaconCodec>& codec);
  // mappedFrom and mappedMask are hex texts, least significant byte first.
  void addField(const std::shared_ptr<__KVRBeaconCodec>& codec, const std::string& name, int startBit, int bitLength,
                const std::string& type, const std::string& mappedFrom, const std::string& mappedMask,
                const __KVRValue& mappedTo);
};
