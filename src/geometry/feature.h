// __KVRFeature: a GeoJSON "Feature" of the site content: an identified, typed object with a geometry,
// a location derived from that geometry once when it is read (the pole of inaccessibility of a
// polygon, the centre of the enclosing circle of anything else; site, building and level from the
// properties "sid", "bid" and "lvl"), an external identifier and free properties. The base of points
// of interest, mapped beacons, graph nodes, geofences and obstacles, which the content converters read
// with this class's JSON constructor. Copies share the geometry and the location's cached objects.
// No lock: built on a converter's thread, then shared read-only.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>

#include "foundation/uuid.h"
#include "foundation/value.h"
#include "geometry/geometry.h"
#include "geometry/location.h"

namespace KVR {

// Also the identifier of the obstacle, which is serialized as a plain feature.
constexpr __KVRSerializedType kFeatureSerializedType = 62;

}  // namespace KVR

class __KVRFeature : public __KVRLocationAware {
 public:
  using Properties = std::unordered_map<std::string, __KVRValue>;

  __KVRFeature() = default;
  __KVRFeature(const __KVRUuid& fid, const std::string& typeCode, std::shared_ptr<__KVRGeometry> geometry,
               const __KVRLocation& location, const std::string& eid, const Properties& properties);
  // Reads a GeoJSON Feature object; throws __KVRJsonDataError on any failure, for a feature without
  // identifier, type code, geometry or a location in range too.
  explicit __KVRFeature(const JsonValue& value);

  __KVRLocation getLocation() const override { return _location; }
  void resolveSiteBuildingLevel(const __KVRSiteBuildingLookup& manager) override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kFeatureSerializedType; }
  virtual std::string toString() const;
  // {"type": "Feature", "geometry": ..., "properties": {"fid", "typeCode", "eid", "sid", "bid", "lvl"
  // when set, then every free property, replacing a fixed member of the same key}}.
  virtual nlohmann::json toJson() const;

  // The second reading pass over the feature object: "properties" (fid, typeCode, eid and the free
  // properties) and "geometry".
  void parseProperties(const JsonValue& value);

  // A feature from GeoJSON text; never throws: an empty pointer (logged) on any failure.
  static std::shared_ptr<__KVRFeature> fromJson(const std::string& text);

  // Identifier, type code, geometries (same kind and equal), locations, external identifier and free
  // properties.
  static bool isEqual(const __KVRFeature& a, const __KVRFeature& b);

  // Checks one free property (a missing one as NULL) with the predicate; a failure logs
  // "Property %s of %s (value= %s) failed validation: %s" and, when required, throws __KVRJsonDataError.
  bool validateProperty(const std::string& key, const std::function<bool(const __KVRValue&)>& predicate,
                        const std::string& reason, bool required) const;
  // The value is a UUID.
  bool validatePropertyUuid(const std::string& key, bool required) const;
  // The value is empty (NULL, 0, false, an empty text, blob, map or array) or a UUID.
  bool validatePropertyUuidOptional(const std::string& key, bool required) const;

  const __KVRUuid& getFid() const { return _fid; }
  const std::string& getTypeCode() const { return _typeCode; }
  const std::shared_ptr<__KVRGeometry>& getGeometry() const { return _geometry; }
  const std::string& getEid() const { return _eid; }
  const Properties& getProperties() const { return _properties; }

 protected:
  __KVRUuid _fid;
  std::string _typeCode;
  std::shared_ptr<__KVRGeometry> _geometry;
  __KVRLocation _location;
  std::string _eid;
  Properties _properties;  // under their keys as written in the JSON

 private:
  void readLocation(const JsonValue& value);
  void placeAt(const __KVRGeometry& geometry);
};
