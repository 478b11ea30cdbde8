/*
 * Builds a feature type from JSON in two levels: the constructor takes the title and code and
 * hands the "properties" object to readProperties, which sorts its members into the class, lists,
 * flags, texts or custom fields. Known keys are matched through keyMatches, so letter case and
 * surrounding blanks do not matter. The same fields are then written, read back and compared by
 * serialization and isEqual, so a new field has to be added in each of these places.
 */
#include "content/feature_type.h"

#include "content/json_base_converter.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace KVR {

// Read in both directions: by value for a name, and by featureClass from name to value. The names
// must stay distinct, because the map is walked in no fixed order.
const std::unordered_map<int, std::string> featureClassNames = {
    {kUnsetInteger, "unknown"}, {0, "none"},   {1, "poi"},    {2, "geofence"}, {3, "graph"},
    {4, "beacon"},              {5, "portal"}, {6, "kiosk"},  {7, "custom"},   {8, "sniffer"},
};

}  // namespace KVR

namespace {

// The class whose name equals the text, ASCII case folded; the text is not trimmed.
int featureClass(const std::string& text) {
  // "POI" gives 1. A text with no equal name, such as " poi" with its leading blank, gives the
  // same value as the text "unknown".
  for (const auto& [value, name] : KVR::featureClassNames) {
    if (__KVRStringHelper::equalsIgnoreCase(name.c_str(), text.c_str())) return value;
  }
  return KVR::kUnsetInteger;
}

bool matches(const JsonEntry& member, const char* expected) {
  return __KVRJsonBaseConverter::keyMatches(member.key, expected);
}

}  // namespace

__KVRFeatureType::__KVRFeatureType(const JsonValue& value) {
  // Members may come in any order and may be absent; an absent one leaves the field's default, so
  // a type without "class" keeps class 0.
  for (const JsonEntry* member = value.firstEntry(); member != nullptr; member = member->next) {
    if (matches(*member, "title")) {
      __KVRJsonHelper::parseString(member->value, _title, member->key);
    } else if (matches(*member, "code")) {
      __KVRJsonHelper::parseString(member->value, _typeCode, member->key);
    } else if (matches(*member, "properties")) {
      // Checked before descending, because readProperties walks the value as an object. Throwing
      // from the constructor means that no half-read feature type comes into being.
      if (member->value.type != JsonValueType::Object) {
        KVR_LOG_WARNING("Properties is not a dictionary, cannot parse feature type");
        throw __KVRJsonDataError();
      }
      readProperties(member->value);
    } else {
      // An unknown key at this level is only logged, while one inside "properties" is kept as a
      // custom field.
      KVR_LOG_VERBOSE("Unrecognized key in Poi Json. Key is \"%s\". Error: %s", member->key,
                      "err_unrecognized_json_key");
    }
  }
}

namespace {

// Ties a JSON key to the field it fills through a pointer to member, so one branch in
// readProperties serves the whole table. The tables name the fields from outside the class, which
// requires those fields to be public.
struct FlagMember {
  const char* key;
  bool __KVRFeatureType::*field;
};

struct TextMember {
  const char* key;
  std::string __KVRFeatureType::*field;
};

constexpr FlagMember kFlags[] = {
    {"isDescriptionEnabled", &__KVRFeatureType::_isDescriptionEnabled},
    {"isGeoJsonEnabled", &__KVRFeatureType::_isGeoJsonEnabled},
    {"isMapObject", &__KVRFeatureType::_isMapObject},
    {"isMultiLocation", &__KVRFeatureType::_isMultiLocation},
    {"isSearchable", &__KVRFeatureType::_isSearchable},
    {"isTitleEnabled", &__KVRFeatureType::_isTitleEnabled},
    {"isWalkable", &__KVRFeatureType::_isWalkable},
    {"isZoomLevelConfigurable", &__KVRFeatureType::_isZoomLevelConfigurable},
};

constexpr TextMember kTexts[] = {
    {"iconImage", &__KVRFeatureType::_iconImage},
    {"image", &__KVRFeatureType::_image},
    {"keyword", &__KVRFeatureType::_keyword},
    {"mobileDisplayMode", &__KVRFeatureType::_mobileDisplayMode},
};

// The table entry whose key the member names, or null.
template <class Entry, size_t N>
const Entry* named(const Entry (&table)[N], const JsonEntry& member) {
  // Returns the address of the table's own entry; the tables have static storage, so the pointer
  // stays valid after the call.
  for (const Entry& entry : table) {
    if (matches(member, entry.key)) return &entry;
  }
  return nullptr;
}

}  // namespace

void __KVRFeatureType::readProperties(const JsonValue& properties) {
  for (const JsonEntry* member = properties.firstEntry(); member != nullptr; member = member->next) {
    const JsonValue& value = member->value;
    if (matches(*member, "class")) {
      std::string text;
      __KVRJsonHelper::parseString(value, text, member->key);
      // An unknown class name does not refuse the document; the field just takes the unset value.
      _class = featureClass(text);
    } else if (matches(*member, "shape")) {
      __KVRJsonHelper::parseStringList(value, _shapes, member->key);
    } else if (matches(*member, "categories")) {
      __KVRJsonHelper::parseStringList(value, _categories, member->key);
    } else if (const FlagMember* flag = named(kFlags, *member)) {
      // The parentheses are needed: this->* applies the member pointer held in the table entry,
      // giving a reference to this object's field for the parser to fill.
      __KVRJsonHelper::parseBool(value, this->*(flag->field), member->key);
    } else if (const TextMember* text = named(kTexts, *member)) {
      __KVRJsonHelper::parseString(value, this->*(text->field), member->key);
    } else {
      // Reached only when no known key matched, so this branch has to stay last.
      std::string custom;  // a text field: true or an object refuses the document
      __KVRJsonHelper::parseString(value, custom, member->key);
      // The key is stored unfolded, so "Color" and "color" are two entries; an exact repeat
      // overwrites the earlier value.
      _customFields[member->key] = custom;
    }
  }
}

std::string __KVRFeatureType::getCustomField(const std::string& key) const {
  // Exact lookup, unlike the matching of known keys. An absent key and a key stored with an empty
  // text give the same result.
  auto found = _customFields.find(key);
  return found == _customFields.end() ? std::string() : found->second;
}

bool __KVRFeatureType::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRFeatureType", 3);
  // With neither direction active the fields stay untouched and only the state of the stream is
  // reported.
  if (!record.isReading() && !record.isWriting()) return stream.good();
  // One chain serves both directions, so fields are read in the order they were written. It stops
  // at the first failure, which on reading leaves the later fields at the values they had.
  return record.stamp() && record.member("_title", _title) && record.member("_typeCode", _typeCode) &&
         record.member("_class", _class) && record.member("_iconImage", _iconImage) &&
         record.member("_image", _image) && record.member("_keyword", _keyword) &&
         record.member("_isDescriptionEnabled", _isDescriptionEnabled) &&
         record.member("_isGeoJsonEnabled", _isGeoJsonEnabled) && record.member("_isMapObject", _isMapObject) &&
         record.member("_isMultiLocation", _isMultiLocation) && record.member("_isSearchable", _isSearchable) &&
         record.member("_isTitleEnabled", _isTitleEnabled) && record.member("_isWalkable", _isWalkable) &&
         record.member("_isZoomLevelConfigurable", _isZoomLevelConfigurable) &&
         record.member("_mobileDisplayMode", _mobileDisplayMode) && record.member("_shapes", _shapes) &&
         record.member("_categories", _categories) && record.member("_customFields", _customFields) &&
         stream.good();
}

bool __KVRFeatureType::isEqual(const __KVRFeatureType& a, const __KVRFeatureType& b) {
  // The coordinator relies on this to notice a changed type, so a field left out here would let
  // its change pass unannounced. Shapes and categories must agree in order as well; the order of
  // custom fields does not count.
  return a._typeCode == b._typeCode && a._title == b._title && a._class == b._class &&
         a._iconImage == b._iconImage && a._image == b._image && a._keyword == b._keyword &&
         a._isDescriptionEnabled == b._isDescriptionEnabled && a._isGeoJsonEnabled == b._isGeoJsonEnabled &&
         a._isMapObject == b._isMapObject && a._isMultiLocation == b._isMultiLocation &&
         a._isSearchable == b._isSearchable && a._isTitleEnabled == b._isTitleEnabled &&
         a._isWalkable == b._isWalkable && a._isZoomLevelConfigurable == b._isZoomLevelConfigurable &&
         a._mobileDisplayMode == b._mobileDisplayMode && a._shapes == b._shapes && a._categories == b._categories &&
         a._customFields == b._customFields;
}
