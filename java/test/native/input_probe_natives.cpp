// Test-only natives of com.kavlorsys.jnitest.InputProbe: plain input suppliers lent to Java, a
// listener that records what they advertise, the records the Java objects convert to, and the calls
// that the suppliers make on their platform side. Built only into the tests' copy of libvelmora.so.
#include <jni.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ar_model/ar_location.h"
#include "fusion/internal_beacon_data.h"
#include "geometry/building.h"
#include "geometry/calculated_location.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "input/location_data_supplier.h"
#include "input/sensor_data_supplier.h"
#include "jni/input/sensor_data_supplier_wrapper.h"
#include "jni/input/supplier_input_objects.h"
#include "jni/java_handle.h"
#include "jni/java_string.h"
#include "jni/native_guard.h"
#include "positioning/position_manager.h"

namespace {

// Everything both suppliers advertised, in order of delivery, as text and as numbers.
class InputRecorder : public __KVRLocationDataListener, public __KVRSensorDataListener {
 public:
  // The state goes into the kind itself, with no numbers beside it, so a reader has to take it
  // from the text after "state ".
  void onLocationDataSupplierChangedServiceState(__KVRPositioningServiceState state) override {
    record("state " + std::to_string(state), {});
  }
  // The order of the numbers is what the Java side indexes by: latitude, longitude, accuracy,
  // microseconds.
  void onLocationDataSupplierReceivedGpsLocation(const __KVRGpsLocation& location) override {
    record("gps", {location._latitude, location._longitude, location._accuracy, micros(location.getTimestamp())});
  }
  // The identifier is text and so joins the kind; the five numbers are latitude, longitude,
  // radius, type and time. The time is passed on in the event's own unit, not through micros.
  void onLocationDataSupplierReceivedGeofenceEvent(const __KVRGeofenceServiceEvent& event) override {
    record("geofence " + event._identifier.toString(),
           {event._circle._lat, event._circle._lon, event._circle.getRadius(), static_cast<double>(event._type),
            static_cast<double>(event._time)});
  }
  // Always records 15 numbers: source, time, three vectors of three components, then the
  // quaternion. A reading that is absent is filled with NaN rather than left out, so the positions
  // stay fixed: the rotation rate is at 8 to 10 whether or not there is a magnetic field.
  void onSensorDataSupplierReceivedInertialData(const __KVRInertialData& data) override {
    std::vector<double> values = {static_cast<double>(data._source), micros(data._timestamp)};
    for (const auto& vector : {data._acceleration, data._magneticField, data._rotationRate}) {
      for (double component : vector ? std::vector<double>{vector->_x, vector->_y, vector->_z}
                                     : std::vector<double>(3, NAN)) {
        values.push_back(component);
      }
    }
    // The quaternion is written with w first, at index 11, followed by x, y and z.
    const auto& q = data._deviceOrientation;
    for (double component : q ? std::vector<double>{q->_w, q->_x, q->_y, q->_z} : std::vector<double>(4, NAN)) {
      values.push_back(component);
    }
    record("inertial", values);
  }
  void onSensorDataSupplierReceivedBarometerData(const __KVRBarometerData& data) override {
    record("barometer", {static_cast<double>(data._source), micros(data._timestamp), data._altitude, data._secondValue});
  }

  // Moving the vector out leaves the member empty, so each record is handed over once and the next
  // call returns only what came after. The result is constructed before the lock is released, so
  // no callback can add to the list halfway through.
  std::vector<std::pair<std::string, std::vector<double>>> take() {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::move(_records);
  }

 private:
  // A double holds whole numbers exactly up to 2^53, about 9.0e15. Present-day microseconds since
  // the epoch are near 1.8e15, so nothing is lost in the conversion.
  static double micros(__KVRTime::TimePoint time) { return static_cast<double>(__KVRTime::microseconds(time)); }
  // All callbacks end here. One list under one lock keeps the records of the two suppliers in a
  // single order of arrival, even if they are delivered on different threads.
  void record(std::string kind, std::vector<double> values) {
    std::lock_guard<std::mutex> lock(_mutex);
    _records.emplace_back(std::move(kind), std::move(values));
  }

  // Guards _records, which the callbacks fill while a Java thread may be taking from it.
  std::mutex _mutex;
  std::vector<std::pair<std::string, std::vector<double>>> _records;
};

jobjectArray stringArray(JNIEnv* env, const std::vector<std::string>& texts) {
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  for (size_t i = 0; i < texts.size(); ++i) {
    jstring text = KVR::stringToJstring(env, texts[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
    // The array keeps its own reference to the string. Dropping the local one in each round keeps
    // the number of live local references constant, however many texts there are.
    env->DeleteLocalRef(text);
  }
  return array;
}

}  // namespace

// Builds the symbol by which the JVM finds a native method, so the package, the class and the name
// given here must match the Java declaration exactly. The trailing 0 in the names below belongs to
// the Java method's name.
#define KVR_INPUT_PROBE(name) Java_com_kavlorsys_jnitest_InputProbe_##name

extern "C" JNIEXPORT jobject JNICALL KVR_INPUT_PROBE(newLocationDataSupplier0)(JNIEnv* env, jclass) {
  return KVR::makeHandle(env, std::make_shared<__KVRLocationDataSupplier>(nullptr, nullptr, nullptr));
}

extern "C" JNIEXPORT jobject JNICALL KVR_INPUT_PROBE(newSensorDataSupplier0)(JNIEnv* env, jclass) {
  return KVR::makeHandle(env, std::make_shared<__KVRSensorDataSupplier>());
}

// Registers a new recorder with both suppliers, which starts them; its handle.
extern "C" JNIEXPORT jobject JNICALL KVR_INPUT_PROBE(record0)(JNIEnv* env, jclass, jobject location, jobject sensor) {
  auto recorder = std::make_shared<InputRecorder>();
  // The same recorder goes to both suppliers, so their events end up in one list.
  KVR::readHandle<__KVRLocationDataSupplier>(env, location)->addListener(recorder, nullptr);
  KVR::readHandle<__KVRSensorDataSupplier>(env, sensor)->addListener(recorder, nullptr);
  return KVR::makeHandle(env, recorder);
}

// Only ends the delivery. What was recorded so far stays in the recorder and can still be fetched
// with recordedKinds0 through the same handle.
extern "C" JNIEXPORT void JNICALL KVR_INPUT_PROBE(stopRecording0)(JNIEnv* env, jclass, jobject location,
                                                                 jobject sensor, jobject recorder) {
  std::shared_ptr<InputRecorder> listener = KVR::readHandle<InputRecorder>(env, recorder);
  KVR::readHandle<__KVRLocationDataSupplier>(env, location)->removeListener(listener);
  KVR::readHandle<__KVRSensorDataSupplier>(env, sensor)->removeListener(listener);
}

// The kinds recorded since the last call, in order.
extern "C" JNIEXPORT jobjectArray JNICALL KVR_INPUT_PROBE(recordedKinds0)(JNIEnv* env, jclass, jobject recorder,
                                                                         jobjectArray valuesOut) {
  // This empties the recorder, so the numbers have to be collected in the same call as the kinds;
  // a later call will not bring them back.
  auto records = KVR::readHandle<InputRecorder>(env, recorder)->take();
  std::vector<std::string> kinds;
  jclass doubleArrayClass = env->FindClass("[D");
  for (size_t i = 0; i < records.size(); ++i) {
    kinds.push_back(records[i].first);
    // The output array may be null or shorter than the list. With 5 records and room for 3, all 5
    // kinds are returned but only the first 3 sets of numbers. Slots beyond the last record are
    // left as the caller had them.
    if (valuesOut && static_cast<jsize>(i) < env->GetArrayLength(valuesOut)) {
      const std::vector<double>& values = records[i].second;
      jdoubleArray array = env->NewDoubleArray(static_cast<jsize>(values.size()));
      env->SetDoubleArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
      env->SetObjectArrayElement(valuesOut, static_cast<jsize>(i), array);
      // Released in each round, since a long recording would otherwise pile up local references
      // until the native returns.
      env->DeleteLocalRef(array);
    }
  }
  env->DeleteLocalRef(doubleArrayClass);
  return stringArray(env, kinds);
}

// The sighting that feedBeaconData0 builds from the object, as text; null when it builds none.
extern "C" JNIEXPORT jstring JNICALL KVR_INPUT_PROBE(sightingOf0)(JNIEnv* env, jclass, jobject beacon) {
  __KVRRawBeaconData sighting;
  if (!KVR::rawBeaconDataFromJava(env, beacon, &sighting)) return nullptr;
  // Sorted by key, so that the text does not depend on the order in which the sighting's own
  // container yields its entries.
  std::map<std::string, std::string> sorted(sighting._advertisementData.begin(), sighting._advertisementData.end());
  std::string data;
  for (const auto& entry : sorted) data += entry.first + "=" + entry.second + ";";
  // Only the fixed-size fields go through this buffer. The advertisement data can be of any length
  // and is appended as a string afterwards.
  char text[256];
  std::snprintf(text, sizeof(text), "%u %u %s %d source=%d time=%" PRId64 " ", unsigned(sighting._major),
                unsigned(sighting._minor), sighting._uuid.toString().c_str(), int(sighting._rssi), int(sighting._source),
                __KVRTime::microseconds(sighting._timestamp));
  return KVR::stringToJstring(env, text + data);
}

// Reads the state from the supplier itself, not from what a recorder has seen, so it works without
// a recorder being registered.
extern "C" JNIEXPORT jint JNICALL KVR_INPUT_PROBE(platformState0)(JNIEnv* env, jclass, jobject location) {
  return KVR::readHandle<__KVRLocationDataSupplier>(env, location)->getState();
}

// Hands the platform the geofences of the given identifiers, at 47.5, 19.0 + i/1000 with radius i, type
// i % 2 and time 1700000000 + i; whether a live platform side took them.
extern "C" JNIEXPORT jboolean JNICALL KVR_INPUT_PROBE(registerGeofences0)(JNIEnv* env, jclass, jobject location,
                                                                         jint count) {
  // A count of 0 still makes the call, with an empty list.
  std::vector<__KVRGeofenceServiceEvent> events(static_cast<size_t>(count));
  for (jint i = 0; i < count; ++i) {
    __KVRGeofenceServiceEvent& event = events[static_cast<size_t>(i)];
    char identifier[40];
    // The numbering starts at 1: i = 0 ends in 000000000001. The text is 36 characters and a
    // terminator, which fits the 40 bytes, and the 12 digits have room for any positive int.
    std::snprintf(identifier, sizeof(identifier), "00000000-0000-0000-0000-%012d", int(i) + 1);
    event._identifier = __KVRUuid::fromString(identifier);
    // Dividing by 1000.0 keeps the fraction that integer division would drop: i = 3 gives
    // longitude 19.003 and radius 3.
    event._circle = __KVRGeoCircle(47.5, 19.0 + i / 1000.0, i);
    event._type = i % 2;
    event._time = 1700000000 + i;
  }
  return KVR::readHandle<__KVRLocationDataSupplier>(env, location)->registerGeofenceEventsToGoogle(events) ? JNI_TRUE
                                                                                                        : JNI_FALSE;
}

// Three answers in one number: 1 simulating, 0 not simulating, -1 when the handle yields no
// wrapper.
extern "C" JNIEXPORT jint JNICALL KVR_INPUT_PROBE(wrapperSimulating0)(JNIEnv* env, jclass, jobject wrapper) {
  std::shared_ptr<SensorDataSupplierWrapper> sensor = KVR::readHandle<SensorDataSupplierWrapper>(env, wrapper);
  return sensor ? (sensor->isSimulating() ? 1 : 0) : -1;
}

// A site (kind 0), building (1) or level (2) of that identifier or index, as the site natives lend
// them.
extern "C" JNIEXPORT jobject JNICALL KVR_INPUT_PROBE(newSiteObject0)(JNIEnv* env, jclass, jint kind, jint id) {
  if (kind == 0) return KVR::makeHandle(env, std::make_shared<__KVRSite>(id, "site", "Site"));
  if (kind == 1) {
    // A building is default-constructed and then given its identifier through the field, unlike
    // the site and the level, which take theirs in the constructor.
    auto building = std::make_shared<__KVRBuilding>();
    building->_internalIdentifier = id;
    return KVR::makeHandle(env, building);
  }
  // Reached by kind 2 and by any other value than 0 and 1.
  return KVR::makeHandle(env, std::make_shared<__KVRLevel>(id));
}

// A calculated location at the given microseconds since the epoch.
extern "C" JNIEXPORT jobject JNICALL KVR_INPUT_PROBE(calculatedLocationAt0)(JNIEnv* env, jclass, jlong micros) {
  // Only the timestamp is set; everything else keeps what the default constructor gives.
  auto location = std::make_shared<__KVRCalculatedLocation>();
  location->_timestamp = __KVRTime::fromMicroseconds(micros);
  return KVR::makeHandle(env, location);
}

// Whether the class has the method (static or not) or the field, looked up as the natives do.
extern "C" JNIEXPORT jboolean JNICALL KVR_INPUT_PROBE(hasMember0)(JNIEnv* env, jclass, jstring classPath,
                                                                 jstring name, jstring signature, jint kind) {
  std::string path = KVR::jstringToString(env, classPath);
  std::string member = KVR::jstringToString(env, name);
  std::string type = KVR::jstringToString(env, signature);
  // FindClass expects the path with slashes, such as java/lang/String, not with dots.
  jclass owner = env->FindClass(path.c_str());
  if (env->ExceptionCheck() || !owner) {
    // A class that is not found leaves a Java exception pending. It has to be cleared, or it would
    // be thrown in the caller as soon as this native returns, in place of the false result.
    env->ExceptionClear();
    return JNI_FALSE;
  }
  bool found = false;
  // The signature is part of the lookup, so a method of the right name but with other parameters
  // or another return type counts as missing. Kind 2 finds instance fields only, and an unknown
  // kind finds nothing.
  if (kind == 0) found = env->GetMethodID(owner, member.c_str(), type.c_str()) != nullptr;
  if (kind == 1) found = env->GetStaticMethodID(owner, member.c_str(), type.c_str()) != nullptr;
  if (kind == 2) found = env->GetFieldID(owner, member.c_str(), type.c_str()) != nullptr;
  // A failed lookup also raises a Java error, which is turned into a plain false here.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    found = false;
  }
  env->DeleteLocalRef(owner);
  return found ? JNI_TRUE : JNI_FALSE;
}

// Announces one event through the position manager's own advertiser, as the manager does: kind 0 a
// calculated location (47.5, 19.25, active, accuracy 3.5, at 1766800000123 ms), 1 the service state
// value, 2 a level change to a level of index value, 3 one with no level, 4 fading, 5 lost, 6 a raw
// location (47.6, 19.3), 7 value chosen beacons (x i, y -i, level i % 3, distance 1.5 i).
extern "C" JNIEXPORT void JNICALL KVR_INPUT_PROBE(advertisePosition0)(JNIEnv* env, jclass, jobject handle, jint kind,
                                                                     jint value) {
  std::shared_ptr<__KVRPositionManager> manager = KVR::readHandle<__KVRPositionManager>(env, handle);
  // kind and value are captured by copy, so the callback does not refer to this native's stack
  // frame. It runs once per listener, and the objects built inside it are made anew for each.
  manager->advertiseToAllListeners([kind, value](__KVRPositionManagerListener* listener) {
    // Null for a listener without the debug interface. Kinds 6 and 7 skip such listeners; the
    // other kinds reach every listener.
    auto* debug = dynamic_cast<__KVRPositionManagerDebugListener*>(listener);
    switch (kind) {
      case 0: {
        __KVRCalculatedLocation location(__KVRLocation(47.5, 19.25), __KVRLocationType::Indoor,
                                         __KVRLocationState::Active, 3.5, 1.0, 0.25, __KVRHeadingAccuracyClass::High);
        // The time is given in microseconds, hence the three extra zeros after the milliseconds
        // 1766800000123.
        location._timestamp = __KVRTime::fromMicroseconds(1766800000123000);
        listener->onPositionManagerCalculatedLocation(location);
        break;
      }
      case 1:
        listener->onPositionManagerPositioningServiceStateChangedTo(static_cast<__KVRPositioningServiceState>(value));
        break;
      case 2:
        listener->onPositionManagerDetectedPositionLevelChange(std::make_shared<__KVRLevel>(value));
        break;
      case 3:
        // A null level is how the listener is told that there is no level, as distinct from a
        // level of some index.
        listener->onPositionManagerDetectedPositionLevelChange(nullptr);
        break;
      case 4:
        listener->onPositionManagerPositionIsFading();
        break;
      case 5:
        listener->onPositionManagerPositionIsLost();
        break;
      case 6:
        if (debug) debug->onRawLocationCalculated(__KVRLocation(47.6, 19.3));
        break;
      // Takes kind 7 and any value not listed above. A value of 0 or less announces an empty list
      // rather than nothing.
      default: {
        std::vector<__KVRInternalBeaconData> beacons;
        for (int i = 0; i < value; ++i) {
          // For i = 2 this is a beacon at (2, -2) on level 2 with distance 3.0; at i = 3 the level
          // starts again from 0.
          beacons.emplace_back(__KVRRawBeaconData(), double(i), -double(i), i % 3, 1, 10, 1.5 * i);
        }
        if (debug) debug->onChosenBeacons(beacons);
      }
    }
  });
}

extern "C" JNIEXPORT void JNICALL KVR_INPUT_PROBE(stopPositionManagerQueue0)(JNIEnv* env, jclass, jobject handle) {
  KVR::readHandle<__KVRPositionManager>(env, handle)->stopQueue();
}

// The index of the level behind the handle; -1 when it holds none.
extern "C" JNIEXPORT jint JNICALL KVR_INPUT_PROBE(levelIndexOf0)(JNIEnv* env, jclass, jobject handle) {
  // A null Java object is caught before the handle is read, and a handle without a level gives a
  // null pointer; both end as -1.
  std::shared_ptr<__KVRLevel> level = handle ? KVR::readHandle<__KVRLevel>(env, handle) : nullptr;
  return level ? level->_index : -1;
}

extern "C" JNIEXPORT jobject JNICALL KVR_INPUT_PROBE(newARLocation0)(JNIEnv* env, jclass, jdouble x, jdouble y,
                                                                    jdouble z) {
  return KVR::makeHandle(env, std::make_shared<__KVRARLocation>(x, y, z));
}
