// __KVRFeatureType: one kind of map feature: the type code that features carry, its title, class, images,
// search keyword, eight display flags, shapes, categories and free custom fields. Client-wide content,
// read by the feature-types converter, stored as a list under the key-value entry "FeatureTypes" and looked
// up by type code. A plain value held through std::shared_ptr; read-only once built.
#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/feature_type_serialized_types.h"
#include "foundation/json_reader.h"
#include "foundation/serialization.h"

namespace KVR {

constexpr __KVRSerializedType kFeatureTypeSerializedType = 56;

// The feature classes by value: -999999 "unknown", 0 "none", 1 "poi" ... 8 "sniffer".
extern const std::unordered_map<int, std::string> featureClassNames;

}  // namespace KVR

class __KVRFeatureType {
 public:
  static constexpr __KVRSerializedType kSerializedType = KVR::kFeatureTypeSerializedType;

  __KVRFeatureType() = default;
  // Reads one feature type object; throws __KVRJsonDataError on a malformed one.
  explicit __KVRFeatureType(const JsonValue& value);

  // Stamp, then the fields with the title before the type code and each flag as one byte.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  // All eighteen fields.
  static bool isEqual(const __KVRFeatureType& a, const __KVRFeatureType& b);

  const std::string& getTypeCode() const { return _typeCode; }
  const std::string& getTitle() const { return _title; }
  int getClass() const { return _class; }
  const std::string& getIconImage() const { return _iconImage; }
  const std::string& getImage() const { return _image; }
  const std::string& getKeyword() const { return _keyword; }
  bool isDescriptionEnabled() const { return _isDescriptionEnabled; }
  bool isGeoJsonEnabled() const { return _isGeoJsonEnabled; }
  bool isMapObject() const { return _isMapObject; }
  bool isMultiLocation() const { return _isMultiLocation; }
  bool isSearchable() const { return _isSearchable; }
  bool isTitleEnabled() const { return _isTitleEnabled; }
  bool isWalkable() const { return _isWalkable; }
  bool isZoomLevelConfigurable() const { return _isZoomLevelConfigurable; }
  const std::string& getMobileDisplayMode() const { return _mobileDisplayMode; }
  const std::vector<std::string>& getShapes() const { return _shapes; }
  const std::vector<std::string>& getCategories() const { return _categories; }
  const std::unordered_map<std::string, std::string>& getCustomFields() const { return _customFields; }
  // Empty when the key is not there.
  std::string getCustomField(const std::string& key) const;

  std::string _typeCode;
  std::string _title;
  int _class = 0;
  std::string _iconImage;
  std::string _image;
  std::string _keyword;
  bool _isDescriptionEnabled = false;
  bool _isGeoJsonEnabled = false;
  bool _isMapObject = false;
  bool _isMultiLocation = false;
  bool _isSearchable = false;
  bool _isTitleEnabled = false;
  bool _isWalkable = false;
  bool _isZoomLevelConfigurable = false;
  std::string _mobileDisplayMode;
  std::vector<std::string> _shapes;
  std::vector<std::string> _categories;
  // Every other member of "properties", under its key as written.
  std::unordered_map<std::string, std::string> _customFields;

 private:
  void readProperties(const JsonValue& properties);
};
