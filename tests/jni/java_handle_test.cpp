/*
 * Checks who owns a C++ object that is lent to Java: makeHandle puts a share of it in a holder on
 * the heap, readHandle copies a share out, and the cleaner's native function frees the holder. The
 * fixture loads the JNI cache before each test, since handles are made through the cached Java
 * methods, and unloads it afterwards. The fake never runs a cleaner by itself, so a test that
 * makes a handle also releases it.
 */
#include "jni/java_handle.h"

#include <jni.h>

#include <gtest/gtest.h>

#include <memory>

#include "fake_jni.h"
#include "log_capture.h"

// The _00024 is the JNI escape for a dollar sign: the function belongs to the class Cleaner nested
// in CppSharedPtrReference.
extern "C" JNIEXPORT void JNICALL Java_com_kavlorsys_core_util_CppSharedPtrReference_00024Cleaner_deleteCppPtr0(
    JNIEnv*, jclass, jlong pointer);

namespace {

using KVR::LogLevel;
using KVR::test::FakeJvm;
using KVR::test::LogCapture;

struct Lent {
  int value = 7;
};
struct Other {};

// Base and derived kinds, as the model classes have them.
struct Kind {
  // The virtual destructor makes the type polymorphic, which dynamic_pointer_cast requires.
  virtual ~Kind() = default;
};
struct DerivedKind : Kind {};

class JavaHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(JNI_OnLoad(_jvm.vm(), nullptr), JNI_VERSION_1_6); }
  void TearDown() override { JNI_OnUnload(_jvm.vm(), nullptr); }

  JNIEnv* env() { return _jvm.env(); }
  // Frees the holder, so the handle must not be read or released again.
  void release(jobject handle) {
    Java_com_kavlorsys_core_util_CppSharedPtrReference_00024Cleaner_deleteCppPtr0(env(), nullptr,
                                                                                FakeJvm::addressIn(handle));
  }

  FakeJvm _jvm;
};

TEST_F(JavaHandleTest, EachHandleOwnsTheObjectUntilItsCleanerRuns) {
  auto object = std::make_shared<Lent>();
  std::weak_ptr<Lent> watch = object;
  jobject first = KVR::makeHandle(env(), object);
  jobject second = KVR::makeHandle(env(), object);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(FakeJvm::addressIn(first), FakeJvm::addressIn(second));
  // From here on only the two holders keep the object alive.
  object.reset();

  EXPECT_EQ(KVR::readHandle<Lent>(env(), first)->value, 7);
  release(first);
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(KVR::readHandle<Lent>(env(), second)->value, 7);
  release(second);
  EXPECT_TRUE(watch.expired());
}

TEST_F(JavaHandleTest, ReadCopyKeepsTheObjectAfterRelease) {
  jobject handle = KVR::makeHandle(env(), std::make_shared<Lent>());
  std::shared_ptr<Lent> copy = KVR::readHandle<Lent>(env(), handle);
  release(handle);
  // The holder's share is gone, which leaves the copy as sole owner.
  EXPECT_EQ(copy.use_count(), 1);
  EXPECT_EQ(copy->value, 7);
}

TEST_F(JavaHandleTest, HandleIsReadOnlyAsTheTypeItWasMadeFor) {
  LogCapture capture;
  jobject handle = KVR::makeHandle(env(), std::make_shared<Lent>());
  EXPECT_EQ(KVR::readHandle<Other>(env(), handle), nullptr);
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Handle does not hold a"));

  // A holder made for the derived class is not one of its base, and the other way round.
  jobject derived = KVR::makeHandle(env(), std::make_shared<DerivedKind>());
  EXPECT_EQ(KVR::readHandle<Kind>(env(), derived), nullptr);
  // The explicit Kind makes this a holder of the base type, although the object in it is a
  // DerivedKind.
  jobject base = KVR::makeHandle<Kind>(env(), std::make_shared<DerivedKind>());
  EXPECT_EQ(KVR::readHandle<DerivedKind>(env(), base), nullptr);
  // A base holder is read as the base and cast to the kind the caller serves.
  EXPECT_NE(std::dynamic_pointer_cast<DerivedKind>(KVR::readHandle<Kind>(env(), base)), nullptr);

  release(handle);
  release(derived);
  release(base);
}

TEST_F(JavaHandleTest, NothingToLendOrReadGivesNull) {
  LogCapture capture;
  EXPECT_EQ(KVR::makeHandle(env(), std::shared_ptr<Lent>()), nullptr);
  // A null pointer is turned away before Java is called.
  EXPECT_EQ(_jvm._createCalls, 0);
  EXPECT_EQ(KVR::readHandle<Lent>(env(), nullptr), nullptr);
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Null handle where a"));
  // Releasing 0 has no effect.
  Java_com_kavlorsys_core_util_CppSharedPtrReference_00024Cleaner_deleteCppPtr0(env(), nullptr, 0);
}

TEST_F(JavaHandleTest, FailedCreateFreesTheHolder) {
  LogCapture capture;
  auto object = std::make_shared<Lent>();
  _jvm._createFails = true;
  EXPECT_EQ(KVR::makeHandle(env(), object), nullptr);
  // A leaked holder would keep a second share and make this 2.
  EXPECT_EQ(object.use_count(), 1);
  EXPECT_FALSE(_jvm._exceptionPending);
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Java exception in CppSharedPtr.create"));
}

}  // namespace
