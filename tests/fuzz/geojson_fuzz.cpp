// Reads arbitrary text as a GeoJSON geometry and as a GeoJSON feature, the way content and the Java
// layer hand GeoJSON to the library; whatever is read must write out, measure and test containment
// without failing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "geometry/feature.h"
#include "geometry/geo_point.h"
#include "geometry/geometry.h"

namespace {

void exercise(const __KVRGeometry& geometry) {
  geometry.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  geometry.isInside(__KVRGeoPoint(47.0, 8.0));
  geometry.isInside(__KVRGeoPoint(47.0, 8.0), 2.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KVR::loggerLevel.store(6);  // malformed input logs on every run; keep the fuzzer fast
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (std::shared_ptr<__KVRGeometry> geometry = __KVRGeometry::fromJson(text)) exercise(*geometry);
  if (std::shared_ptr<__KVRFeature> feature = __KVRFeature::fromJson(text)) {
    feature->toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (feature->getGeometry()) exercise(*feature->getGeometry());
  }
  return 0;
}
