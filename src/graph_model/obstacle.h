// __KVRObstacle: an area of a building level that cannot be walked through (a wall, a pillar, a closed
// room): a feature whose type code names its kind and whose polygon geometry gives its outline. Held
// by value; copies share the geometry. Written, read and turned into JSON exactly as a feature.
#pragma once

#include <string>

#include "foundation/json_reader.h"
#include "geometry/feature.h"

class __KVRObstacle : public __KVRFeature {
 public:
  // The feature's constructors: the JSON one throws __KVRJsonDataError as the feature reader does.
  using __KVRFeature::__KVRFeature;
  __KVRObstacle() = default;
  ~__KVRObstacle() override = default;

  // {__KVRObstacle:  / <the feature's text>}
  std::string toString() const override;
};
