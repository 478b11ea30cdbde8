// Natives of com.kavlorsys.core.configuration.ConfigurationWrapper (a fresh default configuration and
// ten of its sections) and com.kavlorsys.core.configuration.ConfigurationSection (typed items of one
// section by name). On the Java caller's thread, without a lock: a section handed out by the
// configuration manager is immutable, and a default one is changed only by the Java side that made it.
// Items that cannot be read give the absent values below; writes that are refused only log.
#include <jni.h>

#include <map>
#include <memory>
#include <string>

#include "configuration/configuration.h"
#include "configuration/configuration_section.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "jni/java_handle.h"
#include "jni/jni_cache.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/native_guard.h"

namespace {

// Passed both as the read default and as guardNative's fallback, so Java gets the same number for
// a null handle, an unknown name or an item of another type.
constexpr double kAbsentFloat = KVR::kUnsetDouble;
constexpr long long kAbsentInteger = KVR::kUnsetInteger;

using Section = __KVRConfigurationSection;
using SectionMember = std::shared_ptr<Section> __KVRConfiguration::*;

std::shared_ptr<Section> sectionOf(JNIEnv* env, jobject handle) { return KVR::readHandle<Section>(env, handle); }

// A new handle sharing the section (and so its configuration's part); null without one.
jobject lendSection(JNIEnv* env, jobject handle, SectionMember member, const char* native) {
  // One body serves all ten section getters: the pointer to member chooses which shared_ptr of the
  // configuration goes into the handle. Without a configuration Java gets null.
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRConfiguration> configuration = KVR::readHandle<__KVRConfiguration>(env, handle);
    if (!configuration) return nullptr;
    // The handle shares ownership of the section itself, so the section stays usable after Java
    // has released the configuration's own handle.
    return KVR::makeHandle(env, (*configuration).*member);
  });
}

// The item's value by name, or the absent value when the name or the type does not fit.
template <typename Value, typename Container>
Value readItem(JNIEnv* env, jobject handle, jstring name, const Value& absent) {
  // Value is the type returned and Container the one the section stores, as with bool and
  // __KVRBoolean. The name is first turned into the section's integer key, and the typed lookup
  // runs on that key. An unknown name has to stop before it, since kNoKey is a marker and not the
  // key of an item.
  std::shared_ptr<Section> section = sectionOf(env, handle);
  if (!section) return absent;
  int key = section->getKey(KVR::jstringToString(env, name));
  if (key == Section::kNoKey) return absent;
  return section->get<Value, Container>(key, absent);
}

// The string-list setter the section lacks, with the same refusals as the others.
void setStringList(Section& section, const std::string& name, const std::map<int, std::string>& list) {
  // Tested here because the write below goes straight to the section's generic set instead of
  // through a named setter. It comes before the name lookup, so an immutable section logs this
  // warning for an unknown name too.
  if (!section._isMutable) {
    KVR_LOG_WARNING("Configuration is immutable, won't set config item %s", name.c_str());
    return;
  }
  int key = section.getKey(name);
  // An unknown name leaves the section as it was. The store is named explicitly, and the final
  // true is the same argument that the other setters below pass.
  if (key != Section::kNoKey) section.set(section._stringListValues, key, list, true);
}

}  // namespace

// The Java virtual machine finds these natives by their exported names, built from package, class
// and method. Renaming one of these on the Java side without changing the macros makes the call
// fail with UnsatisfiedLinkError.
#define KVR_WRAPPER_NATIVE(name) Java_com_kavlorsys_core_configuration_ConfigurationWrapper_##name
#define KVR_SECTION_NATIVE(name) Java_com_kavlorsys_core_configuration_ConfigurationSection_##name
// With getSdkConfiguration0 and _sdk this defines the wrapper's native getSdkConfiguration0, which
// calls lendSection with a pointer to the member _sdk and the method's name as text. A member that
// is not a shared_ptr to a section does not compile.
#define KVR_LEND_SECTION(name, member)                                                                   \
  extern "C" JNIEXPORT jobject JNICALL KVR_WRAPPER_NATIVE(name)(JNIEnv * env, jobject, jobject handle) { \
    return lendSection(env, handle, &__KVRConfiguration::member, #name);                                 \
  }

extern "C" JNIEXPORT jobject JNICALL KVR_WRAPPER_NATIVE(createDefaultConfiguration0)(JNIEnv* env, jobject) {
  return KVR::guardNative("createDefaultConfiguration0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<__KVRConfiguration>(true)); });
}

KVR_LEND_SECTION(getPositionManagerConfiguration0, _positionManager)
KVR_LEND_SECTION(getSdkConfiguration0, _sdk)
KVR_LEND_SECTION(getGeofenceManagerConfiguration0, _geofenceManager)
KVR_LEND_SECTION(getLocationSharingConfiguration0, _locationSharing)
KVR_LEND_SECTION(getPathManagerConfiguration0, _pathManager)
KVR_LEND_SECTION(getPoiManagerConfiguration0, _poiManager)
KVR_LEND_SECTION(getUserInterfaceConfiguration0, _userInterface)
KVR_LEND_SECTION(getDataManagerConfiguration0, _dataManager)
KVR_LEND_SECTION(getAppStateManagerConfiguration0, _appStateManager)
KVR_LEND_SECTION(getAugmentedRealityConfiguration0, _augmentingReality)

extern "C" JNIEXPORT jdouble JNICALL KVR_SECTION_NATIVE(getFloat0)(JNIEnv* env, jobject, jobject handle,
                                                                  jstring name) {
  return KVR::guardNative("getFloat0", jdouble(kAbsentFloat),
                          [&] { return readItem<double, __KVRFloat>(env, handle, name, kAbsentFloat); });
}

extern "C" JNIEXPORT jint JNICALL KVR_SECTION_NATIVE(getInteger0)(JNIEnv* env, jobject, jobject handle,
                                                                 jstring name) {
  return KVR::guardNative("getInteger0", jint(kAbsentInteger), [&] {
    // The low 32 bits, as Java's int.
    auto value = static_cast<unsigned long long>(readItem<long long, __KVRInteger>(env, handle, name, kAbsentInteger));
    // An int that was widened when stored comes back unchanged: -1 has all bits set, its low 32
    // bits too. A larger value loses its high bits: 4294967301, which is 2 to the 32nd plus 5,
    // reads as 5, and 2147483648 reads as -2147483648.
    return static_cast<jint>(static_cast<uint32_t>(value));
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_SECTION_NATIVE(getBoolean0)(JNIEnv* env, jobject, jobject handle,
                                                                     jstring name) {
  return KVR::guardNative("getBoolean0", jboolean(JNI_FALSE), [&]() -> jboolean {
    return readItem<bool, __KVRBoolean>(env, handle, name, false) ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jstring JNICALL KVR_SECTION_NATIVE(getString0)(JNIEnv* env, jobject, jobject handle,
                                                                   jstring name) {
  return KVR::guardNative("getString0", jstring(nullptr), [&] {
    // An item that cannot be read is converted as an empty text, so Java cannot tell it from one
    // stored empty.
    return KVR::stringToJstring(env, readItem<std::string, __KVRString>(env, handle, name, std::string()));
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SECTION_NATIVE(getStringList0)(JNIEnv* env, jobject, jobject handle,
                                                                       jstring name) {
  return KVR::guardNative("getStringList0", jobject(nullptr), [&]() -> jobject {
    // The whole list item is copied out, so Value and Container are the same type here. Only the
    // texts travel on: indexes 0, 2 and 5 arrive as list positions 0, 1 and 2.
    __KVRStringList list = readItem<__KVRStringList, __KVRStringList>(env, handle, name, __KVRStringList());
    jobject javaList = KVR::newJavaList(env);
    if (!javaList) return nullptr;
    // The map's order is the index order.
    for (const auto& [index, text] : list.effectiveValue()) {
      // A failed add ends the copying, and Java receives the texts added so far.
      if (!KVR::addToJavaList(env, javaList, KVR::stringToJstring(env, text))) break;
    }
    return javaList;
  });
}

// Java passes a float although getFloat0 returns a double, so the value is rounded before it is
// widened: 0.1f reaches the section as 0.10000000149011612, while 0.5f arrives exactly.
extern "C" JNIEXPORT void JNICALL KVR_SECTION_NATIVE(setFloat0)(JNIEnv* env, jobject, jobject handle, jstring name,
                                                               jfloat value) {
  KVR::guardNative("setFloat0", [&] {
    if (auto section = sectionOf(env, handle))
      section->setFloat(KVR::jstringToString(env, name), static_cast<double>(value), true);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SECTION_NATIVE(setInteger0)(JNIEnv* env, jobject, jobject handle,
                                                                 jstring name, jint value) {
  KVR::guardNative("setInteger0", [&] {
    if (auto section = sectionOf(env, handle)) section->setInteger(KVR::jstringToString(env, name), value, true);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SECTION_NATIVE(setBoolean0)(JNIEnv* env, jobject, jobject handle,
                                                                 jstring name, jboolean value) {
  KVR::guardNative("setBoolean0", [&] {
    if (auto section = sectionOf(env, handle))
      section->setBoolean(KVR::jstringToString(env, name), value == JNI_TRUE, true);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SECTION_NATIVE(setString0)(JNIEnv* env, jobject, jobject handle, jstring name,
                                                                jstring value) {
  KVR::guardNative("setString0", [&] {
    std::string itemName = KVR::jstringToString(env, name);
    std::string text = KVR::jstringToString(env, value);
    if (auto section = sectionOf(env, handle)) section->setString(itemName, text, true);
  });
}

// The Java list's texts under indexes 0, 1, ... in list order; null and other elements are empty texts.
extern "C" JNIEXPORT void JNICALL KVR_SECTION_NATIVE(setStringList0)(JNIEnv* env, jobject, jobject handle,
                                                                    jstring name, jobject values) {
  KVR::guardNative("setStringList0", [&] {
    std::string itemName = KVR::jstringToString(env, name);
    std::map<int, std::string> list;
    KVR::forEachJavaListElement(env, values, [&](jobject element) {
      // IsInstanceOf answers true for a null reference, so null must be ruled out first or it
      // would be converted as a string.
      bool isText = element && env->IsInstanceOf(element, KVR::jniCache()._stringClass);
      // The size is read before the insertion, so the first element gets index 0. An element that
      // is not a string still takes its index, which keeps the later ones in place: "a", null, "b"
      // becomes 0 "a", 1 empty, 2 "b".
      list.emplace(static_cast<int>(list.size()),
                   isText ? KVR::jstringToString(env, static_cast<jstring>(element)) : std::string());
      return true;
    });
    if (auto section = sectionOf(env, handle)) setStringList(*section, itemName, list);
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_SECTION_NATIVE(getIsValid0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getIsValid0", jboolean(JNI_FALSE), [&]() -> jboolean {
    // False covers a null handle as well as a section that reports itself invalid.
    auto section = sectionOf(env, handle);
    return section && section->isValid() ? JNI_TRUE : JNI_FALSE;
  });
}
