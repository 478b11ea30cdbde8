#include "jni/positioning/location_objects.h"

#include <memory>

#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "jni/java_handle.h"

namespace KVR {

namespace {

// A null handle is an unset part, not a fault: only a handle that holds something else is logged.
template <typename T>
std::shared_ptr<T> readPart(JNIEnv* env, jobject handle) {
  return handle ? readHandle<T>(env, handle) : nullptr;
}

}  // namespace

__KVRLocation locationFromJavaParts(JNIEnv* env, double lat, double lon, jobject site, jobject building,
                                    jobject level) {
  return __KVRLocation(__KVRGeoPoint(lat, lon), readPart<__KVRSite>(env, site), readPart<__KVRBuilding>(env, building),
                       readPart<__KVRLevel>(env, level));
}

}  // namespace KVR
