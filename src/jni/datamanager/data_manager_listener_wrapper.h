// DataManagerListenerWrapper: a Java listener of the data manager's progress. Each event reaches Java
// with a Site object (holding a null handle when the event names no site), data types as constants of
// the Java enum DataType by name, and errors as a list of ErrorMessage. The versions event reaches no
// Java method.
//
// Made by the registration native and owned by the handle it returns; the data manager holds it weakly
// and calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "content/data_manager_listener.h"
#include "jni/java_listener.h"
#include "jni/java_model_class.h"

class DataManagerListenerWrapper : public __KVRDataManagerListener {
 public:
  DataManagerListenerWrapper(JNIEnv* env, jobject listener);

  void onDataManagerReadyForSite(std::shared_ptr<__KVRSite> site) override;
  void onDataManagerStartDataManagementForSite(std::shared_ptr<__KVRSite> site, bool online) override;
  void onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool success, bool online,
                                       const std::vector<std::string>& errors) override;
  void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type,
                                               bool online) override;
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override;
  void onDataManagerVersionsRetrieved(std::shared_ptr<__KVRSite>, bool, const __KVRDataTypeVersions&) override {}

 private:
  jobject javaSite(JNIEnv* env, const std::shared_ptr<__KVRSite>& site) const;
  jobject javaDataType(JNIEnv* env, __KVRDataType type) const;
  jobject javaErrors(JNIEnv* env, const std::vector<std::string>& errors) const;

  __KVRJavaListener _listener;
  jmethodID _onReadyForSite;
  jmethodID _onStartDataManagementForSite;
  jmethodID _onCompleteAllForSite;
  jmethodID _onBeginProcessingDataForSite;
  jmethodID _onEndProcessingDataForSite;
  __KVRJavaModelClass _site;
  __KVRJavaModelClass _errorMessage;
  __KVRJavaModelClass _dataType;
};
