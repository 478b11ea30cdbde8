/*
 * Turns the data manager's events about a site into calls of a Java listener. Method ids and the
 * Java model classes are looked up once at construction. Each event then hands deliver a lambda
 * that builds the Java arguments through the shared helpers and makes the call. The arguments are
 * built inside the lambda because JNI local references are valid only on the thread that made
 * them, so they have to come from the JNIEnv used for the call. A data type or error list that
 * cannot be made is passed as null, and the Java method is still called.
 */
#include "jni/datamanager/data_manager_listener_wrapper.h"

#include "content/data_type.h"
#include "geometry/site.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/java_string.h"

namespace {

constexpr const char* kSiteClass = "com/kavlorsys/core/management/models/Site";
constexpr const char* kDataTypeClass = "com/kavlorsys/core/management/models/DataType";
// The class of kDataTypeClass again, in the descriptor form that a field lookup needs; the two
// must be changed together.
constexpr const char* kDataTypeSignature = "Lcom/kavlorsys/core/management/models/DataType;";

jboolean javaFlag(bool flag) { return flag ? JNI_TRUE : JNI_FALSE; }

}  // namespace

// Members are initialised in the order the class declares them, so _listener has to be declared
// before the method ids looked up through it. In the signatures Z is a boolean and V means no
// result. CallVoidMethod takes variable arguments, so the compiler does not check the calls below
// against these strings: number, order and types must be kept in step by hand.
DataManagerListenerWrapper::DataManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener),
      _onReadyForSite(_listener.method(env, "onDataManagerReadyForSite", "(Lcom/kavlorsys/core/management/models/Site;)V")),
      _onStartDataManagementForSite(_listener.method(env, "onDataManagerStartDataManagementForSite",
                                                     "(Lcom/kavlorsys/core/management/models/Site;Z)V")),
      _onCompleteAllForSite(_listener.method(env, "onDataManagerCompleteAllForSite",
                                             "(Lcom/kavlorsys/core/management/models/Site;ZZLjava/util/List;)V")),
      _onBeginProcessingDataForSite(
          _listener.method(env, "onDataManagerBeginProcessingDataForSite",
                           "(Lcom/kavlorsys/core/management/models/Site;Lcom/kavlorsys/core/management/models/"
                           "DataType;Z)V")),
      _onEndProcessingDataForSite(
          _listener.method(env, "onDataManagerEndProcessingDataForSite",
                           "(Lcom/kavlorsys/core/management/models/Site;Lcom/kavlorsys/core/management/models/"
                           "DataType;ZZLjava/util/List;)V")),
      _site(env, kSiteClass),
      _errorMessage(env, "com/kavlorsys/core/management/models/ErrorMessage", "(Ljava/lang/String;)V"),
      _dataType(env, kDataTypeClass, nullptr) {}

jobject DataManagerListenerWrapper::javaSite(JNIEnv* env, const std::shared_ptr<__KVRSite>& site) const {
  // A missing site still reaches Java as a Site, around a null handle.
  return _site.newObject(env, KVR::makeHandle(env, site));
}

jobject DataManagerListenerWrapper::javaDataType(JNIEnv* env, __KVRDataType type) const {
  if (!_dataType.get()) return nullptr;
  // The constant is found by its name, so the text from toString must equal the name of the Java
  // enum constant exactly.
  jfieldID field = env->GetStaticFieldID(_dataType.get(), KVR::toString(type), kDataTypeSignature);
  // A missing constant leaves a NoSuchFieldError pending, and with an exception pending most JNI
  // calls are not allowed. It is cleared here so that the listener can still be called, with null
  // as the data type.
  if (KVR::clearJavaException(env, "DataType constant") || !field) return nullptr;
  return env->GetStaticObjectField(_dataType.get(), field);
}

jobject DataManagerListenerWrapper::javaErrors(JNIEnv* env, const std::vector<std::string>& errors) const {
  jobject list = KVR::newJavaList(env);
  if (!list) return nullptr;
  for (const std::string& error : errors) {
    jstring text = KVR::stringToJstring(env, error);
    jobject message = _errorMessage.newObject(env, text);
    // The text's local reference is no longer needed once the message is built; releasing it each
    // round keeps the references from piling up with a long error list.
    if (text) env->DeleteLocalRef(text);
    // The first failure ends the loop but keeps the list: if the second of three errors cannot be
    // converted, Java receives only the first.
    if (!message || !KVR::addToJavaList(env, list, message)) break;
  }
  return list;
}

void DataManagerListenerWrapper::onDataManagerReadyForSite(std::shared_ptr<__KVRSite> site) {
  _listener.deliver(_onReadyForSite, "onDataManagerReadyForSite", [&](JNIEnv* env, jobject listener) {
    env->CallVoidMethod(listener, _onReadyForSite, javaSite(env, site));
  });
}

void DataManagerListenerWrapper::onDataManagerStartDataManagementForSite(std::shared_ptr<__KVRSite> site,
                                                                         bool online) {
  _listener.deliver(_onStartDataManagementForSite, "onDataManagerStartDataManagementForSite",
                    [&](JNIEnv* env, jobject listener) {
                      env->CallVoidMethod(listener, _onStartDataManagementForSite, javaSite(env, site),
                                          javaFlag(online));
                    });
}

void DataManagerListenerWrapper::onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool success,
                                                                 bool online,
                                                                 const std::vector<std::string>& errors) {
  _listener.deliver(_onCompleteAllForSite, "onDataManagerCompleteAllForSite", [&](JNIEnv* env, jobject listener) {
    jobject list = javaErrors(env, errors);
    // Success comes before online here, while onDataManagerEndProcessingDataForSite passes online
    // first. Both are plain booleans in the signature, so a swap would go unnoticed.
    env->CallVoidMethod(listener, _onCompleteAllForSite, javaSite(env, site), javaFlag(success), javaFlag(online),
                        list);
  });
}

void DataManagerListenerWrapper::onDataManagerBeginProcessingDataForSite(std::shared_ptr<__KVRSite> site,
                                                                         __KVRDataType type, bool online) {
  _listener.deliver(_onBeginProcessingDataForSite, "onDataManagerBeginProcessingDataForSite",
                    [&](JNIEnv* env, jobject listener) {
                      jobject dataType = javaDataType(env, type);
                      env->CallVoidMethod(listener, _onBeginProcessingDataForSite, javaSite(env, site), dataType,
                                          javaFlag(online));
                    });
}

void DataManagerListenerWrapper::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site,
                                                                       __KVRDataType type, bool online,
                                                                       bool success,
                                                                       const std::vector<std::string>& errors) {
  _listener.deliver(_onEndProcessingDataForSite, "onDataManagerEndProcessingDataForSite",
                    [&](JNIEnv* env, jobject listener) {
                      jobject dataType = javaDataType(env, type);
                      jobject list = javaErrors(env, errors);
                      env->CallVoidMethod(listener, _onEndProcessingDataForSite, javaSite(env, site), dataType,
                                          javaFlag(online), javaFlag(success), list);
                    });
}
