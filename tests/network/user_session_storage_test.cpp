// The stored session on the encrypted data storage.
#include "network/user_session_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "log_capture.h"
#include "network/user_session.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;

// Runs the storage over a real data storage in a temporary directory. The directory is declared
// first, so it is destroyed after the data storage that has its database there.
class UserSessionStorageTest : public ::testing::Test {
 protected:
  UserSessionStorageTest() {
    _dataStorage->init(__KVRDataStorage::databasePath(_directory.path(), "", "", "https://backend.test", "client"),
                       KVR::generateStorageKey(""));
  }

  KVR::test::TempDir _directory;
  std::shared_ptr<__KVRDataStorage> _dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRUserSessionStorage _storage{_dataStorage};
};

TEST_F(UserSessionStorageTest, StoresReadsBackAndDeletesTheSession) {
  auto session = std::make_shared<__KVRUserSession>();
  session->_langCode = "pt_BR";
  session->_deviceIdentifier = "device-1";
  session->_jwtToken = "a.b.c";
  // Two different dates, so that a mix-up of creation and expiration on the way would show.
  session->_creationDate = __KVRTime::fromMicroseconds(5);
  session->_expirationDate = __KVRTime::fromMicroseconds(6);
  _storage.setUserSession(session);

  const std::shared_ptr<__KVRUserSession> read = _storage.getUserSession();
  ASSERT_TRUE(read);
  // Compares pointers: the session read is a new object built from the stored data, not the one
  // handed in.
  EXPECT_NE(read, session);
  EXPECT_EQ(read->_langCode, "pt_BR");
  EXPECT_EQ(read->_deviceIdentifier, "device-1");
  EXPECT_EQ(read->_jwtToken, "a.b.c");
  EXPECT_EQ(read->_creationDate, session->_creationDate);
  EXPECT_EQ(read->_expirationDate, session->_expirationDate);

  KVR::test::LogCapture log;
  // Storing null removes the entry, and the next read returns null with only a verbose message.
  _storage.setUserSession(nullptr);
  EXPECT_EQ(_storage.getUserSession(), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "__storedUserSession is empty"));
}

TEST_F(UserSessionStorageTest, AnUnreadableEntryIsDeleted) {
  // Writes plain text under the key the session storage uses, where it expects a serialized
  // session. The read returns null with a warning and removes the entry itself.
  _dataStorage->setKeyValueStore("__storedUserSession", "three");
  KVR::test::LogCapture log;
  EXPECT_EQ(_storage.getUserSession(), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to deserialize __storedUserSession"));
  EXPECT_EQ(_dataStorage->getKeyValueStore("__storedUserSession"), "");
}

}  // namespace
