// Locations made from Java values: the parts of a location given as site, building and level
// handles, each of which may be null (that part is then unset). Run on the Java caller's thread.
#pragma once

#include <jni.h>

#include "geometry/location.h"

namespace KVR {

// The point, with the identifiers of the objects behind the three handles and those objects cached.
__KVRLocation locationFromJavaParts(JNIEnv* env, double lat, double lon, jobject site, jobject building,
                                    jobject level);

}  // namespace KVR
