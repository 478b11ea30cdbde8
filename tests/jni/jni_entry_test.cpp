/*
 * Runs the library's load and unload entry points against the fake and checks that a load is all
 * or nothing. A good load fills the shared cache with the machine pointer, class references and
 * method IDs, a failed one leaves it empty, and an unload gives the references back but keeps the
 * machine pointer. The cache outlives each FakeJvm, so what one test leaves in it is still there
 * when the next one starts.
 */
#include <jni.h>

#include <gtest/gtest.h>

#include "fake_jni.h"
#include "jni/jni_cache.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::FakeJvm;
using KVR::test::LogCapture;

// Used for the lookups and for the live references, because each cached class is looked up once
// and held by one global reference. It changes with the class table.
constexpr int kCachedClasses = 15;

TEST(JniOnLoad, CachesTheMachineClassesAndMethodsInTableOrder) {
  FakeJvm jvm;
  LogCapture capture;
  ASSERT_EQ(JNI_OnLoad(jvm.vm(), nullptr), JNI_VERSION_1_6);

  const __KVRJniCache& cache = KVR::jniCache();
  EXPECT_EQ(cache._vm, jvm.vm());
  ASSERT_EQ(jvm._classesLookedUp.size(), static_cast<size_t>(kCachedClasses));
  EXPECT_EQ(jvm._classesLookedUp.front(), "com/kavlorsys/core/util/CppSharedPtr");
  EXPECT_EQ(jvm._classesLookedUp.back(), "java/lang/Number");
  EXPECT_EQ(jvm.liveGlobalReferences(), kCachedClasses);
  EXPECT_NE(cache._cppSharedPtrCreate, nullptr);
  EXPECT_NE(cache._listIterator, nullptr);
  EXPECT_TRUE(capture.contains(LogLevel::Info, "JNI Loaded"));

  JNI_OnUnload(jvm.vm(), nullptr);
  EXPECT_EQ(jvm.liveGlobalReferences(), 0);
  EXPECT_EQ(cache._cppSharedPtrClass, nullptr);
  EXPECT_EQ(cache._numberClass, nullptr);
  EXPECT_EQ(cache._vm, jvm.vm());
}

TEST(JniOnLoad, WithoutAnEnvironmentFailsAndCachesNothing) {
  KVR::jniCache() = __KVRJniCache{};  // an unload before leaves the machine pointer
  FakeJvm jvm;
  jvm._getEnvResult = JNI_EVERSION;
  EXPECT_EQ(JNI_OnLoad(jvm.vm(), nullptr), JNI_ERR);
  // The load gives up before it looks for a class.
  EXPECT_TRUE(jvm._classesLookedUp.empty());
  EXPECT_EQ(KVR::jniCache()._vm, nullptr);
  EXPECT_EQ(KVR::jniCache()._cppSharedPtrClass, nullptr);
}

TEST(JniOnLoad, MissingJavaPieceFailsTheLoadCleanly) {
  struct Case {
    const char* missingClass;
    const char* missingMethod;
    const char* logText;
  };
  // The first class fails while nothing is held yet. The later pieces fail when some classes are
  // already referenced, and those references must be given back.
  const Case cases[] = {
      {"com/kavlorsys/core/util/CppSharedPtr", "", "Java class com/kavlorsys/core/util/CppSharedPtr not found"},
      {"java/util/Map$Entry", "", "Java class java/util/Map$Entry not found"},
      {"", "create(J)Lcom/kavlorsys/core/util/CppSharedPtr;", "Java method create(J)"},
      {"", "iterator()Ljava/util/Iterator;", "Java method iterator()Ljava/util/Iterator; not found"},
  };
  for (const auto& c : cases) {
    FakeJvm jvm;
    jvm._missingClasses.insert(c.missingClass);
    jvm._missingMethods.insert(c.missingMethod);
    LogCapture capture;
    EXPECT_EQ(JNI_OnLoad(jvm.vm(), nullptr), JNI_ERR) << c.logText;
    EXPECT_TRUE(capture.contains(LogLevel::Error, c.logText)) << c.logText;
    // The load has to clear the exception that the failed lookup left pending.
    EXPECT_FALSE(jvm._exceptionPending) << c.logText;
    EXPECT_EQ(jvm.liveGlobalReferences(), 0) << c.logText;
    EXPECT_EQ(KVR::jniCache()._vm, nullptr) << c.logText;
    EXPECT_EQ(KVR::jniCache()._cppSharedPtrClass, nullptr) << c.logText;
    EXPECT_EQ(KVR::jniCache()._cppSharedPtrGet, nullptr) << c.logText;
  }
}

TEST(JniOnUnload, WithoutAnEnvironmentDoesNothing) {
  FakeJvm jvm;
  ASSERT_EQ(JNI_OnLoad(jvm.vm(), nullptr), JNI_VERSION_1_6);
  jvm._getEnvResult = JNI_EDETACHED;
  JNI_OnUnload(jvm.vm(), nullptr);
  // Without an environment no reference can be deleted, so the count is unchanged. The cache must
  // keep its entries too, or the second unload could not release them.
  EXPECT_EQ(jvm.liveGlobalReferences(), kCachedClasses);
  jvm._getEnvResult = JNI_OK;
  JNI_OnUnload(jvm.vm(), nullptr);
  EXPECT_EQ(jvm.liveGlobalReferences(), 0);
}

}  // namespace
