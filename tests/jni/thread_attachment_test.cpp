/*
 * Checks that a thread is attached to the Java machine only when it is not attached yet, and that
 * the scope object undoes just its own attach. GetEnv's scripted result chooses the path, and the
 * fake's counters show which calls were made.
 */
#include "jni/thread_attachment.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "fake_jni.h"

namespace {

using KVR::test::FakeJvm;

TEST(AttachCurrentThread, AttachedThreadIsLeftAsItIs) {
  FakeJvm jvm;
  JNIEnv* env = nullptr;
  // False means the thread was attached before, so the caller has nothing to detach.
  EXPECT_FALSE(KVR::attachCurrentThread(jvm.vm(), &env));
  EXPECT_EQ(env, jvm.env());
  EXPECT_EQ(jvm._attachCalls, 0);
}

TEST(AttachCurrentThread, DetachedThreadIsAttached) {
  FakeJvm jvm;
  jvm._getEnvResult = JNI_EDETACHED;
  JNIEnv* env = nullptr;
  EXPECT_TRUE(KVR::attachCurrentThread(jvm.vm(), &env));
  EXPECT_EQ(env, jvm.env());
  EXPECT_EQ(jvm._attachCalls, 1);
}

TEST(AttachCurrentThread, FailuresThrowTheirTexts) {
  struct Case {
    jint getEnvResult;
    jint attachResult;
    const char* text;
  };
  // The attach result matters only in the first row. The others throw on GetEnv's code even though
  // an attach would succeed.
  const Case cases[] = {
      {JNI_EDETACHED, JNI_ERR, "Could not attach current thread"},
      {JNI_EVERSION, JNI_OK, "Invalid java version"},
      {JNI_ERR, JNI_OK, "generic JNI error"},
      {JNI_ENOMEM, JNI_OK, "generic JNI error"},
  };
  for (const auto& c : cases) {
    FakeJvm jvm;
    jvm._getEnvResult = c.getEnvResult;
    jvm._attachResult = c.attachResult;
    JNIEnv* env = nullptr;
    try {
      KVR::attachCurrentThread(jvm.vm(), &env);
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.text);
    }
  }
}

TEST(JavaThreadAttachment, DetachesOnlyWhatItAttached) {
  FakeJvm jvm;
  {
    __KVRJavaThreadAttachment attachment(jvm.vm());
    EXPECT_FALSE(attachment.attachedHere());
    EXPECT_EQ(attachment.env(), jvm.env());
  }
  EXPECT_EQ(jvm._detachCalls, 0);

  jvm._getEnvResult = JNI_EDETACHED;
  {
    __KVRJavaThreadAttachment attachment(jvm.vm());
    EXPECT_TRUE(attachment.attachedHere());
    // The thread stays attached for the whole scope, and the destructor detaches it.
    EXPECT_EQ(jvm._detachCalls, 0);
  }
  EXPECT_EQ(jvm._detachCalls, 1);
}

TEST(JavaThreadAttachment, FailedAttachThrowsAndDetachesNothing) {
  FakeJvm jvm;
  jvm._getEnvResult = JNI_EDETACHED;
  jvm._attachResult = JNI_ERR;
  // A constructor that throws leaves no object, so no destructor runs and no detach is made.
  EXPECT_THROW(__KVRJavaThreadAttachment attachment(jvm.vm()), std::runtime_error);
  EXPECT_EQ(jvm._detachCalls, 0);
}

}  // namespace
