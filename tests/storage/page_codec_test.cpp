#include "storage/page_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "reference_cipher.h"

namespace {

std::string randomBytes(size_t length, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(length, '\0');
  for (char& byte : bytes) byte = static_cast<char>(engine() & 0xff);
  return bytes;
}

const uint8_t* data(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

struct KeyedCodec {
  explicit KeyedCodec(const std::string& key) {
    codec.deriveWriteKeys(key.data(), key.size());
    codec.useWriteKeysForReading();
  }
  std::string encrypt(uint32_t page, const std::string& plain) {
    const uint8_t* cipher = codec.encryptPage(page, data(plain), plain.size(), true);
    return cipher ? std::string(reinterpret_cast<const char*>(cipher), plain.size()) : std::string();
  }
  std::string decrypt(uint32_t page, std::string cipher) {
    return codec.decryptPage(page, reinterpret_cast<uint8_t*>(&cipher[0]), cipher.size()) ? cipher : std::string();
  }
  __KVRPageCodec codec;
};

struct ReferenceCase {
  std::string key;
  size_t pageSize;
  uint32_t page;
};

TEST(PageCodecTest, PagesMatchAnIndependentImplementationAndDecryptBack) {
  const std::string zeros(32, '\0');
  const std::string withZero = std::string("key\0with zero bytes", 19) + std::string(13, '\x7f');
  const ReferenceCase cases[] = {
      {zeros, 512, 1}, {zeros, 4096, 2}, {withZero, 4096, 1}, {withZero, 65536, 1000},
      {"plain text passphrase", 4096, 0xffffffffu}, {"short", 1024, 7},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "page size " << c.pageSize << ", page " << c.page);
    KeyedCodec codec(c.key);
    const KVR::test::ReferenceKeys reference = KVR::test::referenceKeys(c.key);
    const std::string plain = randomBytes(c.pageSize, c.page);
    const std::string cipher = codec.encrypt(c.page, plain);
    EXPECT_EQ(cipher, KVR::test::referenceEncryptPage(reference, c.page, plain));
    EXPECT_EQ(codec.decrypt(c.page, cipher), plain);
    EXPECT_EQ(codec.codec.takeError(), "");
  }
}

TEST(PageCodecTest, CiphertextDependsOnPageNumberAndKeyOnly) {
  KeyedCodec codec(std::string(32, '\0'));
  KeyedCodec other(std::string(31, '\0') + '\x01');
  const std::string plain = randomBytes(4096, 1);
  const std::string first = codec.encrypt(5, plain);
  EXPECT_EQ(codec.encrypt(5, plain), first);
  EXPECT_NE(codec.encrypt(6, plain), first);
  EXPECT_NE(other.encrypt(5, plain), first);
  EXPECT_NE(first.substr(0, 16), plain.substr(0, 16));
}

TEST(PageCodecTest, PrefixOfAPageDecryptsLikeTheStartOfThePage) {
  KeyedCodec codec("prefix");
  const std::string plain = randomBytes(4096, 2);
  const std::string cipher = codec.encrypt(1, plain);
  for (size_t prefix : {16u, 32u, 112u, 512u}) {
    EXPECT_EQ(codec.decrypt(1, cipher.substr(0, prefix)), plain.substr(0, prefix)) << prefix;
  }
}

TEST(PageCodecTest, FailuresReturnNothingAndLeaveAnError) {
  __KVRPageCodec unkeyed;
  const std::string plain = randomBytes(512, 3);
  EXPECT_EQ(unkeyed.encryptPage(1, data(plain), plain.size(), true), nullptr);
  EXPECT_NE(unkeyed.takeError(), "");
  EXPECT_EQ(unkeyed.takeError(), "");

  KeyedCodec codec("keyed");
  EXPECT_EQ(codec.codec.encryptPage(1, data(plain), 100, true), nullptr);
  EXPECT_NE(codec.codec.takeError(), "");
}

}  // namespace
