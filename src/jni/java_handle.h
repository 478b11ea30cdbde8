// Lending native objects to Java as CppSharedPtr handles and reading them back. A handle is read as the
// type it was made for, or as the base class its type declares readable (SharedPtr::ReadableAs):
// reading checks the holder's type and gives an empty pointer, with a WARNING, for a null handle or a
// holder of another type. The reader works on its own copy of the shared
// pointer, so the object outlives the call even if Java releases the handle meanwhile. Any thread with
// a JNI environment; a handle may be read from several threads at once.
#pragma once

#include <jni.h>

#include <memory>
#include <typeinfo>

#include "jni/java_object.h"
#include "jni/shared_ptr_wrapper.h"

namespace KVR {

// The holder whose address the handle carries; null for a null handle or a zero address.
SharedPtr::WrapperBase* handleHolder(JNIEnv* env, jobject handle);

// Makes the Java handle around a new holder through the cached "create"; the holder is deleted again
// when Java gives no handle. Null for a null holder.
jobject handleFromHolder(JNIEnv* env, std::unique_ptr<SharedPtr::WrapperBase> holder);

void logUnreadableHandle(const char* typeName, bool isNull);

// A new handle sharing the object; null, and no holder, for an empty pointer.
template <typename T>
jobject makeHandle(JNIEnv* env, const std::shared_ptr<T>& object) {
  if (!object) return nullptr;
  return handleFromHolder(env, std::make_unique<SharedPtr::Wrapper<T>>(object));
}

// A new Java model object of the class (its handle constructor) around a new handle of the object, or a
// null handle for an empty pointer; null, logged, as newJavaModelObject says.
template <typename T>
jobject newJavaModelObjectOf(JNIEnv* env, const char* classPath, const std::shared_ptr<T>& object) {
  jobject handle = makeHandle(env, object);
  jobject created = newJavaModelObject(env, classPath, handle);
  if (handle) env->DeleteLocalRef(handle);
  return created;
}

template <typename T>
std::shared_ptr<T> readHandle(JNIEnv* env, jobject handle) {
  SharedPtr::WrapperBase* holder = handleHolder(env, handle);
  if (auto* typed = dynamic_cast<SharedPtr::Wrapper<T>*>(holder)) return typed->pointer();
  if (auto* view = dynamic_cast<SharedPtr::View<T>*>(holder)) return view->viewPointer();
  logUnreadableHandle(typeid(T).name(), holder == nullptr);
  return nullptr;
}

}  // namespace KVR
