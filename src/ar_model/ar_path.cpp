/*
 * Serializes an AR path and works out how far the heading of its source is turned from the first
 * leg.
 */
#include "ar_model/ar_path.h"

#include <cmath>

#include "geometry/calculated_location.h"
#include "geometry/geometric_algorithms.h"

bool __KVRARPath::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRARPath", 1);
  return record.stamp() && record.member("_originalPath", _originalPath) && record.member("_nodes", _nodes) &&
         stream.good();
}

double __KVRARPath::getUserToPathDirection() const {
  // An empty original path, an empty source and a source of another type all end up as null here.
  auto source = _originalPath ? std::dynamic_pointer_cast<__KVRCalculatedLocation>(_originalPath->_source) : nullptr;
  if (!source || source->getHeading() == KVR::kUnsetCoordinate || _nodes.size() < 2) return KVR::kUnsetCoordinate;
  const __KVRGeoPoint from = _nodes[0].getLocation().getGeoPoint();
  const __KVRGeoPoint to = _nodes[1].getLocation().getGeoPoint();
  const double azimuth =
      __KVRGeometricAlgorithms::vincentyInverse(from.getLat(), from.getLon(), to.getLat(), to.getLon()).initialAzimuth;
  // fmod keeps the sign of its dividend, so a result of 0 or less is shifted up by pi instead of
  // down. Heading 0.1 and azimuth 6.2 give -2.958, then about 0.183.
  const double folded = std::fmod(source->getHeading() - azimuth + M_PI, 2.0 * M_PI);
  return folded > 0.0 ? folded - M_PI : folded + M_PI;
}
