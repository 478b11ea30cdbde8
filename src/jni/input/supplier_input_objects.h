// The platform input records built from Java values: a beacon sighting from a Java beacon object, a
// platform geofence event from a Java event object, and the vectors of a motion sample from Java float
// arrays. Run on the Java thread of the feeding native.
#pragma once

#include <jni.h>

#include <memory>

#include "foundation/quaternion.h"
#include "foundation/vector3d.h"
#include "input_model/geofence_service_event.h"
#include "input_model/raw_beacon_data.h"

namespace KVR {

// The sighting of the object's "major", "minor", "uuid", "rssi", "advertisementData" and "timestamp"
// (milliseconds); source Android. False, with a WARNING, for a null object.
bool rawBeaconDataFromJava(JNIEnv* env, jobject beacon, __KVRRawBeaconData* sighting);

// The event of the object's "id", "geoCircle" and "eventType", timed with the current whole second.
// False, with a WARNING, for a null object; a missing circle leaves the default circle, with a
// WARNING.
bool geofenceServiceEventFromJava(JNIEnv* env, jobject event, __KVRGeofenceServiceEvent* serviceEvent);

// Elements 0, 1, 2 as x, y, z; empty for a null array or one of fewer than three elements.
std::shared_ptr<__KVRVector3D> vectorFromJava(JNIEnv* env, jfloatArray values);

// Elements x, y, z, w; empty for a null array or one of fewer than four elements.
std::shared_ptr<__KVRQuaternion> orientationFromJava(JNIEnv* env, jfloatArray values);

}  // namespace KVR
