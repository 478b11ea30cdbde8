/*
 * Fills the two JNI function tables with plain functions that forward to the one live FakeJvm, so
 * native code calling through a JavaVM or JNIEnv gets scripted answers and leaves records behind.
 * Handles are disguised pointers: an object, class or string is the address of a record in
 * _objects, and a method ID is the address of a string in _methods. The failure settings are read
 * at the moment of the call, and a scripted Java failure returns null with _exceptionPending set,
 * as a throw would look to native code. Table entries that the constructor does not assign stay
 * null, so code that needs another JNI function must get an entry here first.
 */
#include "fake_jni.h"

#include <cstdarg>
#include <stdexcept>

namespace KVR::test {

namespace {

FakeJvm* currentJvm = nullptr;

// Dereferences without a check, so the table functions may run only while a FakeJvm exists.
FakeJvm& jvm() { return *FakeJvm::current(); }

jint JNICALL fakeGetEnv(JavaVM*, void** env, jint version) { return jvm().getEnv(env, version); }
jint JNICALL fakeAttachCurrentThread(JavaVM*, void** env, void*) { return jvm().attach(env); }
jint JNICALL fakeDetachCurrentThread(JavaVM*) { return jvm().detach(); }

jclass JNICALL fakeFindClass(JNIEnv*, const char* name) { return jvm().findClass(name); }
jobject JNICALL fakeNewGlobalRef(JNIEnv*, jobject object) { return jvm().newGlobalRef(object); }
void JNICALL fakeDeleteGlobalRef(JNIEnv*, jobject object) { jvm().deleteGlobalRef(object); }
// Local references are not counted: the records live until the fake is destroyed, so there is
// nothing to give back.
void JNICALL fakeDeleteLocalRef(JNIEnv*, jobject) {}
jboolean JNICALL fakeExceptionCheck(JNIEnv*) { return jvm()._exceptionPending ? JNI_TRUE : JNI_FALSE; }
void JNICALL fakeExceptionClear(JNIEnv*) { jvm()._exceptionPending = false; }
// Clears the pending exception as well, because the real ExceptionDescribe has that side effect.
void JNICALL fakeExceptionDescribe(JNIEnv*) { jvm()._exceptionPending = false; }
// Serves both instance and static lookups. The class is ignored, so equal name and signature on
// two classes give the same ID.
jmethodID JNICALL fakeGetMethodId(JNIEnv*, jclass, const char* name, const char* signature) {
  return jvm().methodId(name, signature);
}
jobject JNICALL fakeCallStaticObjectMethodV(JNIEnv*, jclass, jmethodID method, va_list arguments) {
  return jvm().callStaticObject(method, arguments);
}
jlong JNICALL fakeCallLongMethodV(JNIEnv*, jobject object, jmethodID method, va_list) {
  return jvm().callLong(object, method);
}
jclass JNICALL fakeGetObjectClass(JNIEnv*, jobject object) { return jvm().objectClass(object); }
jobject JNICALL fakeNewObjectV(JNIEnv*, jclass type, jmethodID, va_list) { return jvm().newObject(type); }
void JNICALL fakeCallVoidMethodV(JNIEnv*, jobject, jmethodID method, va_list arguments) {
  jvm().callVoid(method, arguments);
}
jstring JNICALL fakeNewString(JNIEnv*, const jchar* units, jsize length) {
  return jvm().newString(std::u16string(units, units + length));
}
jsize JNICALL fakeGetStringLength(JNIEnv*, jstring text) { return static_cast<jsize>(jvm().unitsOf(text).size()); }
void JNICALL fakeGetStringRegion(JNIEnv*, jstring text, jsize start, jsize length, jchar* out) {
  std::u16string units = jvm().unitsOf(text);
  // A region past the end makes at() throw std::out_of_range, where a real machine would raise a
  // Java exception.
  for (jsize i = 0; i < length; ++i) out[i] = units.at(static_cast<size_t>(start + i));
}

}  // namespace

FakeJvm::FakeJvm() {
  // Thrown before currentJvm is changed, so the first instance stays current and keeps working.
  if (currentJvm) throw std::logic_error("one FakeJvm at a time");
  currentJvm = this;
  _invoke.GetEnv = fakeGetEnv;
  _invoke.AttachCurrentThread = fakeAttachCurrentThread;
  _invoke.DetachCurrentThread = fakeDetachCurrentThread;
  _vm.functions = &_invoke;

  _native.FindClass = fakeFindClass;
  _native.NewGlobalRef = fakeNewGlobalRef;
  _native.DeleteGlobalRef = fakeDeleteGlobalRef;
  _native.DeleteLocalRef = fakeDeleteLocalRef;
  _native.ExceptionCheck = fakeExceptionCheck;
  _native.ExceptionClear = fakeExceptionClear;
  _native.ExceptionDescribe = fakeExceptionDescribe;
  _native.GetMethodID = fakeGetMethodId;
  _native.GetStaticMethodID = fakeGetMethodId;
  // The variadic C++ wrappers in jni.h, such as CallStaticObjectMethod, go through the V entries,
  // so only those are filled.
  _native.CallStaticObjectMethodV = fakeCallStaticObjectMethodV;
  _native.CallLongMethodV = fakeCallLongMethodV;
  _native.GetObjectClass = fakeGetObjectClass;
  _native.NewObjectV = fakeNewObjectV;
  _native.CallVoidMethodV = fakeCallVoidMethodV;
  _native.NewString = fakeNewString;
  _native.GetStringLength = fakeGetStringLength;
  _native.GetStringRegion = fakeGetStringRegion;
  _env.functions = &_native;
}

FakeJvm::~FakeJvm() { currentJvm = nullptr; }

FakeJvm* FakeJvm::current() { return currentJvm; }

int FakeJvm::liveGlobalReferences() const {
  int live = 0;
  // Entries whose count fell to zero stay in the map and add nothing to the sum.
  for (const auto& entry : _globalReferences) live += entry.second;
  return live;
}

jobject FakeJvm::track(Object object) {
  // A deque does not move its elements on push_back, so handles given out earlier stay valid.
  _objects.push_back(std::move(object));
  return reinterpret_cast<jobject>(&_objects.back());
}

jstring FakeJvm::newString(const std::u16string& units) {
  return static_cast<jstring>(track({"java/lang/String", 0, units}));
}

std::u16string FakeJvm::unitsOf(jstring text) const { return reinterpret_cast<const Object*>(text)->text; }

jlong FakeJvm::addressIn(jobject handle) { return reinterpret_cast<const Object*>(handle)->value; }

jint FakeJvm::getEnv(void** env, jint) {
  if (_getEnvResult == JNI_OK) *env = &_env;
  return _getEnvResult;
}

jint FakeJvm::attach(void** env) {
  ++_attachCalls;
  if (_attachResult == JNI_OK) *env = &_env;
  return _attachResult;
}

jint FakeJvm::detach() {
  ++_detachCalls;
  return JNI_OK;
}

jclass FakeJvm::findClass(const char* name) {
  // Recorded before the missing check, so failed lookups are listed too, as are those made through
  // objectClass.
  _classesLookedUp.push_back(name);
  if (_missingClasses.count(name)) {
    _exceptionPending = true;
    return nullptr;
  }
  auto found = _classes.find(name);
  if (found == _classes.end()) found = _classes.emplace(name, track({name, 0, {}})).first;
  return static_cast<jclass>(found->second);
}

jobject FakeJvm::newGlobalRef(jobject object) {
  // The same pointer comes back, and the count tells references apart: two calls for one object
  // need two deletes.
  ++_globalReferences[object];
  return object;
}

void FakeJvm::deleteGlobalRef(jobject object) {
  auto found = _globalReferences.find(object);
  if (found == _globalReferences.end() || found->second == 0) throw std::logic_error("not a global reference");
  --found->second;
}

jmethodID FakeJvm::methodId(const char* name, const char* signature) {
  std::string key = std::string(name) + signature;
  if (_missingMethods.count(key)) {
    _exceptionPending = true;
    return nullptr;
  }
  // emplace keeps an existing entry and map nodes do not move, so a repeated lookup yields the
  // same ID.
  auto found = _methods.emplace(key, key).first;
  return reinterpret_cast<jmethodID>(&found->second);
}

jobject FakeJvm::callStaticObject(jmethodID method, va_list arguments) {
  const std::string& name = *reinterpret_cast<const std::string*>(method);
  // rfind with position 0 matches only at the start, so this asks whether the name is exactly
  // "create".
  if (name.rfind("create(", 0) != 0) {
    if (_factoriesFail) {
      _exceptionPending = true;
      return nullptr;
    }
    // The factory's return type names the class.
    const size_t close = name.rfind(')');
    // For "of(I)Lcom/A;" close is 4 and the size 12, so substr(6, 5) gives "com/A", without the
    // leading L and the final semicolon.
    return track({name.substr(close + 2, name.size() - close - 3), 0, {}});
  }
  // Counts failed attempts too, while _createdAddresses below gets only the successful ones.
  ++_createCalls;
  jlong address = va_arg(arguments, jlong);
  if (_createFails) {
    _exceptionPending = true;
    return nullptr;
  }
  _createdAddresses.push_back(address);
  return track({"com/kavlorsys/core/util/CppSharedPtr", address, {}});
}

jlong FakeJvm::callLong(jobject object, jmethodID) { return addressIn(object); }

jclass FakeJvm::objectClass(jobject object) {
  return findClass(reinterpret_cast<const Object*>(object)->className.c_str());
}

jobject FakeJvm::newObject(jclass type) {
  if (_constructorsFail) {
    _exceptionPending = true;
    return nullptr;
  }
  return track({reinterpret_cast<const Object*>(type)->className, 0, {}});
}

jobject FakeJvm::newObjectOf(const std::string& className) { return track({className, 0, {}}); }

void FakeJvm::callVoid(jmethodID method, va_list arguments) {
  std::string call = *reinterpret_cast<const std::string*>(method);
  // Only a signature whose first parameter is an object has "(L". The test comes first because
  // reading a jobject from the va_list when another type or nothing was passed is undefined.
  if (call.find("(L") != std::string::npos && va_arg(arguments, jobject) == nullptr) call += "(null)";
  _voidCalls.push_back(call);
}

}  // namespace KVR::test
