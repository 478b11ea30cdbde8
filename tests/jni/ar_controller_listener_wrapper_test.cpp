#include "jni/ar/ar_controller_listener_wrapper.h"

#include <jni.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ar_model/ar_path.h"
#include "fake_jni.h"
#include "log_capture.h"
#include "pathfinding_model/path_session_state.h"

extern "C" JNIEXPORT void JNICALL
Java_com_kavlorsys_core_util_CppSharedPtrReference_00024Cleaner_deleteCppPtr0(JNIEnv*, jclass, jlong pointer);

namespace {

using KVR::LogLevel;
using KVR::test::FakeJvm;
using KVR::test::LogCapture;

class ARControllerListenerWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(JNI_OnLoad(_jvm.vm(), nullptr), JNI_VERSION_1_6); }
  // The fake never collects the handles it was given; the cleaner runs for each, as Java's would.
  void TearDown() override {
    for (jlong address : _jvm._createdAddresses)
      Java_com_kavlorsys_core_util_CppSharedPtrReference_00024Cleaner_deleteCppPtr0(_jvm.env(), nullptr, address);
    JNI_OnUnload(_jvm.vm(), nullptr);
  }

  FakeJvm _jvm;
};

// An announcement whose Java argument cannot be made (its enum factory or its constructor throws)
// never reaches the listener with null: the call is skipped with a WARNING. Once the argument can be
// made, the listener gets it.
TEST_F(ARControllerListenerWrapperTest, AnArgumentThatCannotBeMadeSkipsTheCall) {
  struct Case {
    const char* call;
    bool factoriesFail;
    bool constructorsFail;
    std::function<void(ARControllerListenerWrapper&)> announce;
  };
  const Case cases[] = {
      {"onARControllerChangedState(Lcom/kavlorsys/core/augmentedreality/ARControllerState;)V", true, false,
       [](ARControllerListenerWrapper& wrapper) { wrapper.onARControllerChangedState(__KVRARControllerState(1)); }},
      {"onARControllerUpdatedPathSessionState(Lcom/kavlorsys/core/pathfinding/session/PathSessionState;)V", true, false,
       [](ARControllerListenerWrapper& wrapper) {
         wrapper.onARControllerUpdatedPathSessionState(__KVRPathSessionState(2));
       }},
      {"onARControllerUpdatedPath(Lcom/kavlorsys/core/augmentedreality/model/ARPath;)V", false, true,
       [](ARControllerListenerWrapper& wrapper) {
         wrapper.onARControllerUpdatedPath(std::make_shared<__KVRARPath>());
       }},
  };
  for (const Case& c : cases) {
    auto wrapper = std::make_shared<ARControllerListenerWrapper>(_jvm.env(), _jvm.newObjectOf("Listener"));
    _jvm._voidCalls.clear();
    _jvm._factoriesFail = c.factoriesFail;
    _jvm._constructorsFail = c.constructorsFail;
    {
      LogCapture log;
      c.announce(*wrapper);
      EXPECT_EQ(_jvm._voidCalls, std::vector<std::string>{}) << c.call;
      const std::string name(c.call, std::string(c.call).find('('));
      EXPECT_TRUE(log.contains(LogLevel::Warning, name)) << c.call;
    }
    _jvm._factoriesFail = false;
    _jvm._constructorsFail = false;
    _jvm._voidCalls.clear();
    c.announce(*wrapper);
    EXPECT_EQ(_jvm._voidCalls, std::vector<std::string>{c.call});
  }
}

}  // namespace
