/*
 * Turns Java handles into shared pointers to location-aware objects, and such objects back into
 * Java model objects. The readers all end in readLocationAwareKind, which finds the holder behind
 * the handle, tries the known holder types in objectOf and then casts the object to the kind asked
 * for. The way back picks a Java class from the object's dynamic type and wraps a new handle in
 * it. A new kind therefore has to be entered both in objectOf and in javaLocationAwareClass.
 */
#include "jni/positioning/location_aware_objects.h"

#include <typeinfo>

#include "ar_model/ar_path_node.h"
#include "foundation/log.h"
#include "geofence_model/geofence.h"
#include "geometry/calculated_location.h"
#include "graph_model/graph_node.h"
#include "graph_model/obstacle.h"
#include "input_model/mapped_beacon.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "pathfinding_model/path_node.h"
#include "poi_model/poi.h"

namespace KVR {

namespace {

template <typename T>
bool readAs(SharedPtr::WrapperBase* holder, std::shared_ptr<__KVRLocationAware>* object) {
  // The holder's own type decides here, not the object's: holders of two kinds are separate
  // template types even when the kinds are related, so each needs its own attempt. A null holder
  // fails the cast and gives false.
  auto* typed = dynamic_cast<SharedPtr::Wrapper<T>*>(holder);
  if (typed) *object = typed->pointer();
  return typed != nullptr;
}

// Every holder type under which a location-aware object is lent to Java.
std::shared_ptr<__KVRLocationAware> objectOf(SharedPtr::WrapperBase* holder) {
  std::shared_ptr<__KVRLocationAware> object;
  // The chain stops at the first holder type that matches; its result is dropped because object
  // already carries the answer. No match leaves object empty.
  readAs<__KVRLocationAware>(holder, &object) || readAs<__KVRFeature>(holder, &object) ||
      readAs<__KVRLocation>(holder, &object) || readAs<__KVRCalculatedLocation>(holder, &object) ||
      readAs<__KVRPoi>(holder, &object) || readAs<__KVRGeofence>(holder, &object) ||
      readAs<__KVRMappedBeacon>(holder, &object) || readAs<__KVRGraphNode>(holder, &object) ||
      readAs<__KVRObstacle>(holder, &object) || readAs<__KVRPathNode>(holder, &object) ||
      readAs<__KVRARPathNode>(holder, &object);
  return object;
}

}  // namespace

template <typename T>
std::shared_ptr<T> readLocationAwareKind(JNIEnv* env, jobject handle) {
  SharedPtr::WrapperBase* holder = handleHolder(env, handle);
  // This second cast looks at the object itself, so a point of interest lent as __KVRLocationAware
  // can still be read as a feature.
  std::shared_ptr<T> kind = std::dynamic_pointer_cast<T>(objectOf(holder));
  if (!kind) logUnreadableHandle(typeid(T).name(), holder == nullptr);
  return kind;
}

// The template body is defined only in this source file, so other sources can link only against
// the kinds instantiated here; another kind needs another line.
template std::shared_ptr<__KVRPoi> readLocationAwareKind<__KVRPoi>(JNIEnv* env, jobject handle);
template std::shared_ptr<__KVRGeofence> readLocationAwareKind<__KVRGeofence>(JNIEnv* env, jobject handle);
template std::shared_ptr<__KVRGraphNode> readLocationAwareKind<__KVRGraphNode>(JNIEnv* env, jobject handle);
template std::shared_ptr<__KVRPathNode> readLocationAwareKind<__KVRPathNode>(JNIEnv* env, jobject handle);
template std::shared_ptr<__KVRARPathNode> readLocationAwareKind<__KVRARPathNode>(JNIEnv* env, jobject handle);

std::shared_ptr<__KVRLocationAware> readLocationAware(JNIEnv* env, jobject handle) {
  return readLocationAwareKind<__KVRLocationAware>(env, handle);
}

std::shared_ptr<__KVRFeature> readFeature(JNIEnv* env, jobject handle) {
  return readLocationAwareKind<__KVRFeature>(env, handle);
}

std::shared_ptr<__KVRLocation> readLocation(JNIEnv* env, jobject handle) {
  return readLocationAwareKind<__KVRLocation>(env, handle);
}

std::shared_ptr<__KVRCalculatedLocation> readCalculatedLocation(JNIEnv* env, jobject handle) {
  return readLocationAwareKind<__KVRCalculatedLocation>(env, handle);
}

std::shared_ptr<__KVRLocationAware> readLocationAwareObject(JNIEnv* env, jobject object) {
  jobject handle = modelObjectHandle(env, object, kJavaLocationAwareClass);
  std::shared_ptr<__KVRLocationAware> native = readLocationAware(env, handle);
  // The local reference can go at once, since the shared pointer now keeps the native object
  // alive.
  if (handle) env->DeleteLocalRef(handle);
  return native;
}

const char* javaLocationAwareClass(const __KVRLocationAware* object) {
  // Most derived first: a point of interest is also a feature, a calculated location also a location.
  if (!object || dynamic_cast<const __KVRObstacle*>(object)) return nullptr;
  // The obstacle test above comes before all of these, so no later test can give an obstacle a
  // class.
  if (dynamic_cast<const __KVRPoi*>(object)) return "com/kavlorsys/core/poi/models/Poi";
  if (dynamic_cast<const __KVRGeofence*>(object)) return "com/kavlorsys/core/geofence/Geofence";
  if (dynamic_cast<const __KVRMappedBeacon*>(object)) return "com/kavlorsys/core/management/models/MappedBeacon";
  if (dynamic_cast<const __KVRGraphNode*>(object)) return "com/kavlorsys/core/pathfinding/model/GraphNode";
  if (dynamic_cast<const __KVRFeature*>(object)) return "com/kavlorsys/core/geojson/Feature";
  if (dynamic_cast<const __KVRCalculatedLocation*>(object)) {
    return "com/kavlorsys/core/positioning/model/CalculatedLocation";
  }
  if (dynamic_cast<const __KVRLocation*>(object)) return "com/kavlorsys/core/positioning/model/Location";
  // An AR path node is also a path node.
  if (dynamic_cast<const __KVRARPathNode*>(object)) return "com/kavlorsys/core/augmentedreality/model/ARPathNode";
  if (dynamic_cast<const __KVRPathNode*>(object)) return "com/kavlorsys/core/pathfinding/model/PathNode";
  return nullptr;
}

jobject javaObjectFromLocationAware(JNIEnv* env, const std::shared_ptr<__KVRLocationAware>& object) {
  // The class is chosen before the handle is made, so an object without a Java class costs no
  // handle.
  const char* classPath = javaLocationAwareClass(object.get());
  if (!classPath) return nullptr;
  jobject handle = makeHandle(env, object);
  if (!handle) return nullptr;
  jobject javaObject = newJavaModelObject(env, classPath, handle);
  env->DeleteLocalRef(handle);
  return javaObject;
}

}  // namespace KVR
