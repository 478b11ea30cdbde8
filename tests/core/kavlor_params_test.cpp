/*
 * Checks the parameters as a plain value: their defaults, what a copy shares with its original,
 * and the numbers behind the states. No core object is made; the hooks are called directly.
 */
#include "core/kavlor_params.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KavlorParams, DefaultsAreProductionEmptyTextsAndCallableHooks) {
  __KavlorParams params;
  EXPECT_EQ(params._environment, __KavlorEnvironment::Production);
  for (const std::string* text :
       {&params._internalFilesPath, &params._offlineContentPath, &params._deviceIdentifier, &params._os,
        &params._osVersion, &params._manufacturer, &params._deviceModel, &params._proxy,
        &params._storageIdentifier, &params._preferredLanguage, &params._baseUrl,
        &params._clientInternalIdentifier}) {
    EXPECT_TRUE(text->empty());
  }
  EXPECT_TRUE(params._clientCredentials.empty());
  EXPECT_FALSE(params._shouldLoadContentLazily);

  ASSERT_TRUE(params._networkStorageInitializer);
  ASSERT_TRUE(params._networkCoordinatorFactory);
  ASSERT_TRUE(params._dataStorageInitializer);
  ASSERT_TRUE(params._stateCallback);
  // The default hooks have to cope with a null core object; the test only needs the calls to
  // return.
  params._networkStorageInitializer(nullptr, "/tmp/db.sqlite3", "");
  params._dataStorageInitializer(nullptr, "/tmp/db.sqlite3", "");
  params._stateCallback(__KavlorState::Running);
}

TEST(KavlorParams, CopyHasItsOwnCredentialsAndHooks) {
  __KavlorParams original;
  original._clientCredentials[1] = "dev-secret";
  std::vector<__KavlorState> seenByOriginal;
  // The callback holds a reference to the local list, so the list must outlive every call of it.
  original._stateCallback = [&seenByOriginal](__KavlorState state) { seenByOriginal.push_back(state); };

  __KavlorParams copy = original;
  EXPECT_EQ(copy._clientCredentials, original._clientCredentials);
  // The copied callback still refers to the original's list, so calling it through the copy
  // records there.
  copy._stateCallback(__KavlorState::Configuring);
  EXPECT_EQ(seenByOriginal, std::vector<__KavlorState>{__KavlorState::Configuring});

  std::vector<__KavlorState> seenByCopy;
  copy._stateCallback = [&seenByCopy](__KavlorState state) { seenByCopy.push_back(state); };
  copy._clientCredentials[4] = "prod-secret";
  // Replacing the copy's callback leaves the original's in place: the state lands in the first
  // list, which then holds two.
  original._stateCallback(__KavlorState::Off);

  EXPECT_EQ(seenByOriginal, (std::vector<__KavlorState>{__KavlorState::Configuring, __KavlorState::Off}));
  EXPECT_TRUE(seenByCopy.empty());
  // The copy now has two credentials, keys 1 and 4, and the original still one.
  EXPECT_EQ(original._clientCredentials.size(), 1u);
}

// The numbers are fixed by their use from Java, so reordering the enumerators must not shift them;
// the two failure states are negative.
TEST(KavlorState, ValuesAreTheOnesJavaSees) {
  EXPECT_EQ(static_cast<int>(__KavlorState::Off), 0);
  EXPECT_EQ(static_cast<int>(__KavlorState::Configuring), 1);
  EXPECT_EQ(static_cast<int>(__KavlorState::Registering), 3);
  EXPECT_EQ(static_cast<int>(__KavlorState::Running), 4);
  EXPECT_EQ(static_cast<int>(__KavlorState::FailedRegistration), -2);
  EXPECT_EQ(static_cast<int>(__KavlorState::NoInternet), -3);
}

}  // namespace
