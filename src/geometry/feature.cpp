/*
 * Reads a GeoJSON feature, stores, prints and compares it, and checks its free properties. The
 * JSON constructor walks the same object twice: readLocation derives the location, then
 * parseProperties fills the identity, the geometry and the free properties, and only then is
 * completeness checked. Reading failures travel as __KVRJsonDataError, which the static fromJson
 * turns into an empty pointer. The UUID checks are both built on validateProperty.
 */
#include "geometry/feature.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "foundation/text_form.h"
#include "geometry/geo_circle.h"
#include "geometry/geo_polygon.h"
#include "geometry/geojson_text.h"
#include "geometry/pole_of_inaccessibility.h"

namespace {

// A geometry the reader does not know ends the feature.
std::shared_ptr<__KVRGeometry> requiredGeometry(const JsonValue& value) {
  std::shared_ptr<__KVRGeometry> geometry = __KVRGeometry::fromJson(value);
  if (!geometry) throw __KVRJsonDataError("Failed to parse location geometry");
  return geometry;
}

// The number is read as a double and narrowed by a checked conversion, because a plain cast of a
// value outside the range of int is undefined.
int identifierOf(const JsonValue& value, const char* name) {
  double number = 0.0;
  __KVRJsonHelper::parseDouble(value, number, name);
  return KVR::checkedIntegerFromDouble<int>(number);
}

// Integer and Bool share one test, so 0 and false are both empty. The text "0" is not, as it has
// one character, and a UUID is never empty whatever its value.
bool isEmptyValue(const __KVRValue& value) {
  switch (value.getType()) {
    case __KVRValueType::Null: return true;
    case __KVRValueType::Integer:
    case __KVRValueType::Bool: return value.getInteger() == 0;
    case __KVRValueType::Real: return value.getReal() == 0.0;
    case __KVRValueType::Text:
    case __KVRValueType::Blob: return value.getData().empty();
    case __KVRValueType::Map: return value.getMap().empty();
    case __KVRValueType::Array: return value.getArray().empty();
    case __KVRValueType::Uuid: return false;
  }
  return false;
}

}  // namespace

// Takes the fields as given: unlike the JSON constructor it neither checks them nor derives the
// location from the geometry.
__KVRFeature::__KVRFeature(const __KVRUuid& fid, const std::string& typeCode,
                           std::shared_ptr<__KVRGeometry> geometry, const __KVRLocation& location,
                           const std::string& eid, const Properties& properties)
    : _fid(fid),
      _typeCode(typeCode),
      _geometry(std::move(geometry)),
      _location(location),
      _eid(eid),
      _properties(properties) {}

__KVRFeature::__KVRFeature(const JsonValue& value) {
  if (value.type != JsonValueType::Object)
    throw __KVRJsonDataError("Not a JSON object, cannot parse location");
  readLocation(value);
  parseProperties(value);
  // Tested after both passes because the entries may come in any order and a missing one just
  // leaves its default. Throwing here means that no incomplete feature is ever constructed from
  // JSON.
  if (_fid == __KVRUuid() || _typeCode.empty() || !_geometry || !_location.isGeoValid()) {
    KVR_LOG_WARNING("Parsed Feature is invalid, will discard");
    throw __KVRJsonDataError();
  }
}

void __KVRFeature::readLocation(const JsonValue& value) {
  // The walk does not stop at a match, so of two "geometry" entries the last one decides.
  // parseProperties does the same, which keeps the location and the geometry in agreement.
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    if (KVR::isGeoJsonKey(entry->key, "geometry")) {
      // The geometry parsed here lives only until the end of this statement. parseProperties
      // parses the entry again for the copy that is kept.
      placeAt(*requiredGeometry(entry->value));
    } else if (KVR::isGeoJsonKey(entry->key, "properties") && entry->value.type == JsonValueType::Object) {
      // Properties that are not an object are passed over here; parseProperties rejects them with
      // a warning.
      for (const JsonEntry* property = entry->value.firstEntry(); property != nullptr;
           property = property->next) {
        if (KVR::isGeoJsonKey(property->key, "sid")) {
          _location._siteId = identifierOf(property->value, "sid");
        } else if (KVR::isGeoJsonKey(property->key, "bid")) {
          _location._buildingId = identifierOf(property->value, "bid");
        } else if (KVR::isGeoJsonKey(property->key, "lvl")) {
          _location._levelIndex = identifierOf(property->value, "lvl");
        }
      }
    }
  }
}

void __KVRFeature::placeAt(const __KVRGeometry& geometry) {
  // The centre of the enclosing circle can fall outside a concave polygon, for instance in the
  // notch of an L, so a polygon is placed by a point of its interior.
  if (const auto* polygon = dynamic_cast<const __KVRGeoPolygon*>(&geometry)) {
    // Without an outer ring there is nothing to search, so the point stays at its default and the
    // constructor's validity check decides.
    _location._geoPoint =
        polygon->getOuterPolygon().empty() ? __KVRGeoPoint() : KVR::poleOfInaccessibility(*polygon);
    return;
  }
  const __KVRGeoCircle circle = geometry.getEnclosingCircle();
  _location._geoPoint = __KVRGeoPoint(circle._lat, circle._lon);
}

// Adds to what the feature already holds: nothing is cleared first, so a second call merges its
// properties into the earlier ones.
void __KVRFeature::parseProperties(const JsonValue& value) {
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    if (KVR::isGeoJsonKey(entry->key, "properties")) {
      if (entry->value.type != JsonValueType::Object) {
        KVR_LOG_WARNING("Not a JSON object, cannot parse Feature properties");
        throw __KVRJsonDataError();
      }
      for (const JsonEntry* property = entry->value.firstEntry(); property != nullptr;
           property = property->next) {
        if (KVR::isGeoJsonKey(property->key, "fid")) {
          __KVRJsonHelper::parseUuid(property->value, _fid, "fid");
        } else if (KVR::isGeoJsonKey(property->key, "typeCode")) {
          __KVRJsonHelper::parseString(property->value, _typeCode, "typeCode");
        } else if (KVR::isGeoJsonKey(property->key, "eid")) {
          __KVRJsonHelper::parseString(property->value, _eid, "eid");
        } else {
          // Of a repeated key the last value stays. "sid", "bid" and "lvl" land here too, so they
          // exist both as free properties and in the location.
          _properties.insert_or_assign(property->key, __KVRValue(property->value));
        }
      }
    } else if (KVR::isGeoJsonKey(entry->key, "geometry")) {
      _geometry = requiredGeometry(entry->value);
    }
  }
}

// Works on the location only; the free properties keep the identifiers that were read.
void __KVRFeature::resolveSiteBuildingLevel(const __KVRSiteBuildingLookup& manager) {
  _location.resolveSiteBuildingLevel(manager);
}

bool __KVRFeature::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRFeature", 3);
  // None of the JSON constructor's checks run here, so a feature read from bytes may lack an
  // identifier or a geometry. The member order is the stored layout.
  return record.stamp() && record.member("_fid", _fid) && record.member("_typeCode", _typeCode) &&
         record.member("_geometry", _geometry) && record.member("_location", _location) &&
         record.member("_eid", _eid) && record.member("_properties", _properties);
}

std::string __KVRFeature::toString() const {
  std::string properties = "{";
  bool first = true;
  // The map is unordered, so the order of the properties in the text is unspecified and equal
  // features may print differently.
  for (const auto& [key, value] : _properties) {
    properties += (first ? "" : ", ") + key + ": " + value.toString();
    first = false;
  }
  properties += "}";

  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRFeature");
  KVR::toStringField(_fid, stream, "fid", true);
  KVR::toStringField(_typeCode, stream, "typeCode", true);
  KVR::toStringField(_geometry ? _geometry->toString() : std::string("null"), stream, "geometry", true);
  KVR::toStringField(_location.toString(), stream, "location", true);
  KVR::toStringField(properties, stream, "properties", true);
  KVR::toStringField(_eid, stream, "eid", false);
  stream << "}";
  return stream.str();
}

nlohmann::json __KVRFeature::toJson() const {
  nlohmann::json properties = {{"fid", _fid.toString()}, {"typeCode", _typeCode}, {"eid", _eid}};
  if (_location._siteId != KVR::kUnsetInteger) properties["sid"] = _location._siteId;
  if (_location._buildingId != KVR::kUnsetInteger) properties["bid"] = _location._buildingId;
  if (_location._levelIndex != KVR::kUnsetInteger) properties["lvl"] = _location._levelIndex;
  // Written last so that a free property wins: with a free "sid" of 12 and a _siteId of 7, the
  // output has 12.
  for (const auto& [key, value] : _properties) properties[key] = value;
  return nlohmann::json{{"type", "Feature"},
                        {"geometry", _geometry ? _geometry->toJson() : nlohmann::json(nullptr)},
                        {"properties", properties}};
}

std::shared_ptr<__KVRFeature> __KVRFeature::fromJson(const std::string& text) {
  std::shared_ptr<__KVRFeature> feature;
  // The pointer is assigned only once the constructor has returned, so a feature that throws
  // leaves it empty.
  KVR::readGeoJsonText(text, "Empty string passed, cannot convert geoJson to Feature",
                       [&feature](const JsonValue& root) { feature = std::make_shared<__KVRFeature>(root); });
  return feature;
}

bool __KVRFeature::isEqual(const __KVRFeature& a, const __KVRFeature& b) {
  if (a._fid != b._fid || a._typeCode != b._typeCode) return false;
  if (static_cast<bool>(a._geometry) != static_cast<bool>(b._geometry)) return false;
  if (a._geometry) {
    // The comparison is chosen by the serialized type of a alone and is given both pointers, so
    // the kinds have to match before it runs.
    if (a._geometry->getType() != b._geometry->getType()) return false;
    if (!KVR::serializedTypeIsEqual<__KVRGeometry>(a._geometry->getSerializedType(), a._geometry.get(),
                                                   b._geometry.get())) {
      return false;
    }
  }
  if (!__KVRLocation::isEqual(a._location, b._location) || a._eid != b._eid) return false;
  // Equal sizes make the one-way lookup below sufficient. Without this test, {x} would equal {x,
  // y}, because every key of the first is found in the second.
  if (a._properties.size() != b._properties.size()) return false;
  for (const auto& [key, value] : a._properties) {
    auto found = b._properties.find(key);
    if (found == b._properties.end() || !(found->second == value)) return false;
  }
  return true;
}

bool __KVRFeature::validateProperty(const std::string& key,
                                    const std::function<bool(const __KVRValue&)>& predicate,
                                    const std::string& reason, bool required) const {
  // Looks among the free properties only. For a feature read from JSON, "fid", "typeCode" and
  // "eid" are kept elsewhere, so asking for them tests a NULL value.
  auto found = _properties.find(key);
  const __KVRValue value = found == _properties.end() ? __KVRValue() : found->second;
  if (predicate(value)) return true;
  KVR_LOG_WARNING("Property %s of %s (value= %s) failed validation: %s", key.c_str(), _typeCode.c_str(),
                  value.toString().c_str(), reason.c_str());
  if (required) throw __KVRJsonDataError();
  return false;
}

// A missing property fails, since NULL is not a UUID; with required set it therefore throws.
bool __KVRFeature::validatePropertyUuid(const std::string& key, bool required) const {
  return validateProperty(
      key, [](const __KVRValue& value) { return value.getType() == __KVRValueType::Uuid; },
      "is not valid UUID", required);
}

// A missing property passes even with required set, because that flag only decides whether a
// failure throws. A non-empty value of another type, such as the integer 5, fails.
bool __KVRFeature::validatePropertyUuidOptional(const std::string& key, bool required) const {
  return validateProperty(
      key,
      [](const __KVRValue& value) { return isEmptyValue(value) || value.getType() == __KVRValueType::Uuid; },
      "is set but is not valid UUID", required);
}
