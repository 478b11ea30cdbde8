// Test-only natives of com.kavlorsys.jnitest.SampleSiteProbe: the places of the loaded sample site as
// handles (as the site model natives will lend them), and two ways to make the point-of-interest and
// geofence managers tell their listeners something on demand. Built only into the tests' copy of
// libvelmora.so.
#include <jni.h>

#include <memory>

#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "geometry/site.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "pathfinding/path_manager.h"
#include "core/kavlor.h"
#include "foundation/time.h"
#include "geofence/geofence_checker.h"
#include "geofence/geofence_manager.h"
#include "geometry/calculated_location.h"
#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "poi/poi_manager.h"

#define KVR_SAMPLE_PROBE(name) Java_com_kavlorsys_jnitest_SampleSiteProbe_##name

extern "C" JNIEXPORT jobject JNICALL KVR_SAMPLE_PROBE(site0)(JNIEnv* env, jclass, jobject siteManager, jint siteId) {
  return KVR::guardNative("site0", jobject(nullptr), [&]() -> jobject {
    auto manager = KVR::readHandle<__KVRSiteBuildingManager>(env, siteManager);
    return manager ? KVR::makeHandle(env, manager->getSite(siteId)) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SAMPLE_PROBE(building0)(JNIEnv* env, jclass, jobject siteManager,
                                                                 jint buildingId) {
  return KVR::guardNative("building0", jobject(nullptr), [&]() -> jobject {
    auto manager = KVR::readHandle<__KVRSiteBuildingManager>(env, siteManager);
    return manager ? KVR::makeHandle(env, manager->getBuilding(buildingId)) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SAMPLE_PROBE(level0)(JNIEnv* env, jclass, jobject siteManager, jint buildingId,
                                                              jint levelIndex) {
  return KVR::guardNative("level0", jobject(nullptr), [&]() -> jobject {
    auto manager = KVR::readHandle<__KVRSiteBuildingManager>(env, siteManager);
    return manager ? KVR::makeHandle(env, manager->getLevel(buildingId, levelIndex)) : nullptr;
  });
}

// The manager tells its listeners that the site's points of interest changed (a null site handle: no
// site).
extern "C" JNIEXPORT void JNICALL KVR_SAMPLE_PROBE(advertiseChangedPois0)(JNIEnv* env, jclass, jobject poiManager,
                                                                          jobject site) {
  KVR::guardNative("advertiseChangedPois0", [&] {
    auto manager = KVR::readHandle<__KVRPoiManager>(env, poiManager);
    if (manager) manager->advertiseChangedPoisForSite(site ? KVR::readHandle<__KVRSite>(env, site) : nullptr);
  });
}

// An active indoor calculated location handed straight to the geofence checker, as the position
// manager would hand it on.
extern "C" JNIEXPORT void JNICALL KVR_SAMPLE_PROBE(checkGeofenceLocation0)(JNIEnv* env, jclass, jobject geofenceManager,
                                                                           jdouble lat, jdouble lon, jint siteId,
                                                                           jint buildingId, jint levelIndex,
                                                                           jlong seconds) {
  KVR::guardNative("checkGeofenceLocation0", [&] {
    auto manager = KVR::readHandle<__KVRGeofenceManager>(env, geofenceManager);
    if (!manager) return;
    __KVRCalculatedLocation location(__KVRLocation(__KVRGeoPoint(lat, lon), levelIndex, siteId, buildingId),
                                     __KVRLocationType::Indoor, __KVRLocationState::Active, 3.0, 0.0, 0.1,
                                     __KVRHeadingAccuracyClass::High);
    location._timestamp = __KVRTime::fromMicroseconds(seconds * 1000000);
    manager->getChecker()->checkLocation(location);
  });
}

// Starts geofencing as a running core object does after the device registration.
extern "C" JNIEXPORT void JNICALL KVR_SAMPLE_PROBE(startGeofencing0)(JNIEnv* env, jclass, jobject geofenceManager) {
  KVR::guardNative("startGeofencing0", [&] {
    if (auto manager = KVR::readHandle<__KVRGeofenceManager>(env, geofenceManager)) manager->start();
  });
}

// Asks the core's data manager to load the site now, as a start that is not yet running does not.
extern "C" JNIEXPORT void JNICALL KVR_SAMPLE_PROBE(loadSite0)(JNIEnv* env, jclass, jobject kavlor, jint siteId) {
  KVR::guardNative("loadSite0", [&] {
    if (auto core = KVR::readHandle<__Kavlor>(env, kavlor)) core->_dataManager->loadDataForSite(siteId, true);
  });
}

// Starts what navigation needs of a core object that is not running: the site, graph, obstacle and path
// managers.
extern "C" JNIEXPORT void JNICALL KVR_SAMPLE_PROBE(startNavigation0)(JNIEnv* env, jclass, jobject kavlor) {
  KVR::guardNative("startNavigation0", [&] {
    auto core = KVR::readHandle<__Kavlor>(env, kavlor);
    if (!core) return;
    core->_siteBuildingManager->start();
    core->_graphManager->start();
    core->_obstacleManager->start();
    core->_pathManager->start();
  });
}

// An active indoor calculated location handed to the path manager, as the position manager hands it on.
extern "C" JNIEXPORT void JNICALL KVR_SAMPLE_PROBE(locate0)(JNIEnv* env, jclass, jobject pathManager, jdouble lat,
                                                            jdouble lon, jint buildingId, jint levelIndex) {
  KVR::guardNative("locate0", [&] {
    auto manager = KVR::readHandle<__KVRPathManager>(env, pathManager);
    if (!manager) return;
    const __KVRCalculatedLocation location(__KVRLocation(__KVRGeoPoint(lat, lon), levelIndex, 42, buildingId),
                                           __KVRLocationType::Indoor, __KVRLocationState::Active, 2.0, 0.0, 0.1,
                                           __KVRHeadingAccuracyClass::High);
    manager->queue()->dispatchSync([&] { manager->onPositionManagerCalculatedLocation(location); });
  });
}

// One navigation tick of the path manager, now.
extern "C" JNIEXPORT void JNICALL KVR_SAMPLE_PROBE(tickNavigation0)(JNIEnv* env, jclass, jobject pathManager) {
  KVR::guardNative("tickNavigation0", [&] {
    auto manager = KVR::readHandle<__KVRPathManager>(env, pathManager);
    if (manager) manager->queue()->dispatchSync([&] { manager->periodicTask(); });
  });
}
