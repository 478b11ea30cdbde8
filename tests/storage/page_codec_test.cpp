/*
 * Compares the page codec with a separately written cipher, byte for byte. KeyedCodec derives keys
 * from a passphrase and uses them for writing and reading, randomBytes supplies repeatable pages,
 * and the reference functions give the expected ciphertext. Because the pass-through of remembered
 * pages and the AES instructions are process-wide settings, the tests that depend on them set them
 * through scope objects that switch them back on. An error is fetched with takeError, which also
 * clears it.
 */
#include "storage/page_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "page_codec_switches.h"
#include "reference_cipher.h"

namespace {

// The output of mt19937 for a seed is fixed by the C++ standard, so a failing page can be
// reproduced. Using the raw engine matters here: distributions may differ between standard
// libraries.
std::string randomBytes(size_t length, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(length, '\0');
  for (char& byte : bytes) byte = static_cast<char>(engine() & 0xff);
  return bytes;
}

const uint8_t* data(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// The write keys have to be derived first, since useWriteKeysForReading takes them over for
// decryption. A later deriveWriteKeys on codec changes the write keys alone, which the
// remembered-page test relies on.
struct KeyedCodec {
  explicit KeyedCodec(const std::string& key) {
    codec.deriveWriteKeys(key.data(), key.size());
    codec.useWriteKeysForReading();
  }
  // Copies the bytes out of the pointer that encryptPage returns, so the result does not depend on
  // later calls. A null pointer becomes an empty string, which cannot equal the ciphertext of a
  // page.
  std::string encrypt(uint32_t page, const std::string& plain, bool withWriteKeys = true) {
    const uint8_t* cipher = codec.encryptPage(page, data(plain), plain.size(), withWriteKeys);
    return cipher ? std::string(reinterpret_cast<const char*>(cipher), plain.size()) : std::string();
  }
  // decryptPage works in place, so the ciphertext is taken by value and the caller's string stays
  // as it was.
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
  // The explicit length 19 keeps the zero byte after the first three characters; a plain C string
  // would end there. With 13 more bytes the key is 32 long.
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
  // Differs from the first key in the last byte alone, so a derivation that stopped at a zero byte
  // would show here.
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
  // XTS enciphers a 16-byte block by its position, without using its neighbours, so whole blocks
  // from the start decrypt without the rest of the page.
  for (size_t prefix : {16u, 32u, 112u, 512u}) {
    EXPECT_EQ(codec.decrypt(1, cipher.substr(0, prefix)), plain.substr(0, prefix)) << prefix;
  }
}

// Both ways of running the blocks, the processor's AES instructions (where it has them) and the
// library's AES, against the independent implementation: whole pages, and prefixes of fewer blocks than
// go through the instructions at a time, exactly as many, and more with a rest.
TEST(PageCodecTest, AesInstructionsAndLibraryAesBothMatchTheIndependentImplementation) {
  const ReferenceCase cases[] = {{std::string(32, '\0'), 512, 1}, {"instructions", 4096, 9}, {"big", 65536, 3}};
  for (bool instructions : {true, false}) {
    KVR::test::AesInstructionsSwitch aes(instructions);
    for (const ReferenceCase& c : cases) {
      SCOPED_TRACE(testing::Message() << (instructions ? "instructions" : "library") << ", page size " << c.pageSize);
      KeyedCodec codec(c.key);
      const KVR::test::ReferenceKeys reference = KVR::test::referenceKeys(c.key);
      const std::string plain = randomBytes(c.pageSize, c.page);
      const std::string cipher = KVR::test::referenceEncryptPage(reference, c.page, plain);
      EXPECT_EQ(codec.encrypt(c.page, plain), cipher);
      EXPECT_EQ(codec.decrypt(c.page, cipher), plain);
      // These are 1, 7, 8, 9 and 33 blocks. On the 512-byte page substr cuts 528 to the whole page
      // on both sides of the comparison.
      for (size_t prefix : {16u, 112u, 128u, 144u, 528u}) {
        EXPECT_EQ(codec.decrypt(c.page, cipher.substr(0, prefix)), plain.substr(0, prefix)) << prefix;
      }
    }
  }
}

struct RememberedCase {
  const char* name;
  uint32_t page;       // the page number the plaintext is encrypted for; 7 was remembered
  bool changeOneByte;  // of the plaintext before encrypting it
  bool withWriteKeys;  // false: a journal copy, under the read keys
  bool newWriteKeys;   // the write keys are derived from another key in between
  bool enabled;
  bool passesThrough;
};

// Whether or not the remembered ciphertext is taken, the result is the reference encryption of what
// is encrypted, under the keys asked for.
TEST(PageCodecTest, RememberedPageGivesItsCiphertextOnlyForTheSamePlaintextPageAndKeys) {
  const RememberedCase cases[] = {
      {"same page and bytes", 7, false, true, false, true, true},
      {"same page and bytes, journal copy", 7, false, false, false, true, true},
      {"one byte changed", 7, true, true, false, true, false},
      {"another page", 8, false, true, false, true, false},
      {"new write keys", 7, false, true, true, true, false},
      {"new write keys, journal copy", 7, false, false, true, true, false},
      {"switched off", 7, false, true, false, false, false},
  };
  const std::string readKey = "read key";
  const std::string writeKey = "write key";
  const std::string plain = randomBytes(4096, 4);
  const std::string cipher = KVR::test::referenceEncryptPage(KVR::test::referenceKeys(readKey), 7, plain);
  for (const RememberedCase& c : cases) {
    SCOPED_TRACE(c.name);
    KVR::test::PassThroughSwitch passThrough(c.enabled);
    KeyedCodec codec(readKey);
    std::string decrypted(plain.size(), '\0');
    ASSERT_TRUE(codec.codec.decryptRememberedPage(7, data(cipher), reinterpret_cast<uint8_t*>(&decrypted[0]),
                                                  cipher.size()));
    ASSERT_EQ(decrypted, plain);
    // Replaces the write keys after the page was remembered. The read keys stay, so a journal copy
    // still matches the remembered ciphertext while a page under the write keys does not.
    if (c.newWriteKeys) codec.codec.deriveWriteKeys(writeKey.data(), writeKey.size());
    std::string written = plain;
    // Byte 4000 lies in block 250 of 256, where a comparison of the page's start alone would miss
    // the change.
    if (c.changeOneByte) written[4000] ^= 1;
    const std::string& key = c.newWriteKeys && c.withWriteKeys ? writeKey : readKey;
    EXPECT_EQ(codec.encrypt(c.page, written, c.withWriteKeys),
              KVR::test::referenceEncryptPage(KVR::test::referenceKeys(key), c.page, written));
    EXPECT_EQ(passThrough.passedThroughPages(), c.passesThrough ? 1u : 0u);
  }
}

TEST(PageCodecTest, FailedDecryptionRemembersNothing) {
  KVR::test::PassThroughSwitch passThrough(true);
  KeyedCodec codec("keyed");
  const std::string plain = randomBytes(4096, 5);
  const std::string cipher = codec.encrypt(3, plain);
  std::string decrypted(plain.size(), '\0');
  ASSERT_TRUE(codec.codec.decryptRememberedPage(3, data(cipher), reinterpret_cast<uint8_t*>(&decrypted[0]),
                                                cipher.size()));
  // A length that is no whole number of blocks fails, and forgets the page decrypted before.
  EXPECT_FALSE(codec.codec.decryptRememberedPage(3, data(cipher), reinterpret_cast<uint8_t*>(&decrypted[0]), 100));
  EXPECT_NE(codec.codec.takeError(), "");
  // The ciphertext would be right either way, so the page count of 0 is what proves that it was
  // computed anew.
  EXPECT_EQ(codec.encrypt(3, plain), cipher);
  EXPECT_EQ(passThrough.passedThroughPages(), 0u);
}

TEST(PageCodecTest, FailuresReturnNothingAndLeaveAnError) {
  __KVRPageCodec unkeyed;
  const std::string plain = randomBytes(512, 3);
  EXPECT_EQ(unkeyed.encryptPage(1, data(plain), plain.size(), true), nullptr);
  EXPECT_NE(unkeyed.takeError(), "");
  EXPECT_EQ(unkeyed.takeError(), "");

  KeyedCodec codec("keyed");
  // 100 bytes are six blocks and 4 bytes over, which the codec refuses even with keys.
  EXPECT_EQ(codec.codec.encryptPage(1, data(plain), 100, true), nullptr);
  EXPECT_NE(codec.codec.takeError(), "");
}

}  // namespace
