// __KVRLocationAware: the common base of everything that has a location (the locations themselves,
// features and their subclasses, path nodes), so path finding, the point-of-interest order and the Java
// bridge treat them all as places. Abstract, without data; thread rules are those of each subclass.
#pragma once

#include <iosfwd>

#include "foundation/serialization.h"
#include "geometry/geometry_serialized_types.h"
#include "geometry/site_building_lookup.h"

class __KVRLocation;

class __KVRLocationAware {
 public:
  virtual ~__KVRLocationAware();

  // The object's location, by value.
  virtual __KVRLocation getLocation() const = 0;
  // Fills the cached site, building and level of the object's location from its identifiers; blocks
  // on the lookup's queue for each lookup it makes.
  virtual void resolveSiteBuildingLevel(const __KVRSiteBuildingLookup& manager) = 0;
  virtual bool serialization(__KVRSerializationOperation operation, std::iostream& stream) = 0;
  virtual __KVRSerializedType getSerializedType() const = 0;
};
