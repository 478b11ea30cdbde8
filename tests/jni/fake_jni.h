// A scripted stand-in for the Java virtual machine and one JNI environment, enough for the frame's
// load, attach, handle and string code to run without a virtual machine. Classes, methods and objects
// are opaque records owned by the fake; global references are counted. One instance at a time, used on
// the test's threads (the JNI tables are plain functions, so they reach the current instance).
#pragma once

#include <jni.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace KVR::test {

class FakeJvm {
 public:
  FakeJvm();
  ~FakeJvm();
  FakeJvm(const FakeJvm&) = delete;
  FakeJvm& operator=(const FakeJvm&) = delete;

  JavaVM* vm() { return &_vm; }
  JNIEnv* env() { return &_env; }

  // Scripting.
  jint _getEnvResult = JNI_OK;
  jint _attachResult = JNI_OK;
  std::set<std::string> _missingClasses;  // FindClass fails with an error pending
  std::set<std::string> _missingMethods;  // name + signature, e.g. "get()J"
  bool _createFails = false;               // CppSharedPtr.create returns null with an error pending
  bool _factoriesFail = false;             // static factories other than create: null, error pending
  bool _constructorsFail = false;          // NewObject: null, error pending

  // Observations.
  int _attachCalls = 0;
  int _detachCalls = 0;
  int _createCalls = 0;
  std::vector<jlong> _createdAddresses;  // what each successful create was given, for the cleaner
  std::vector<std::string> _classesLookedUp;
  // Each instance method called with CallVoidMethod: its name and signature, then "(null)" when its
  // first argument is an object and null.
  std::vector<std::string> _voidCalls;
  bool _exceptionPending = false;
  int liveGlobalReferences() const;

  // A Java string of these UTF-16 units, owned by the fake.
  jstring newString(const std::u16string& units);
  std::u16string unitsOf(jstring text) const;

  // What the fake's "get" gives for a handle made by its "create".
  static jlong addressIn(jobject handle);

  // Callbacks of the JNI tables.
  jint getEnv(void** env, jint version);
  jint attach(void** env);
  jint detach();
  jclass findClass(const char* name);
  jobject newGlobalRef(jobject object);
  void deleteGlobalRef(jobject object);
  jmethodID methodId(const char* name, const char* signature);
  jobject callStaticObject(jmethodID method, va_list arguments);
  jlong callLong(jobject object, jmethodID method);
  jclass objectClass(jobject object);
  jobject newObject(jclass type);
  void callVoid(jmethodID method, va_list arguments);
  // A Java object of the class, owned by the fake.
  jobject newObjectOf(const std::string& className);

  static FakeJvm* current();

 private:
  struct Object {
    std::string className;
    jlong value = 0;
    std::u16string text;
  };

  jobject track(Object object);

  JNIInvokeInterface_ _invoke{};
  JNINativeInterface_ _native{};
  JavaVM _vm{};
  JNIEnv _env{};
  std::deque<Object> _objects;  // stable addresses
  std::map<std::string, jobject> _classes;
  std::map<std::string, std::string> _methods;  // name + signature -> itself, for stable ids
  std::map<jobject, int> _globalReferences;
};

}  // namespace KVR::test
