/*
 * Compares MD5 digests with known hex strings, then checks that neither the way input is split nor
 * calls after finalizing change the result. The one-shot helper uses a fresh object, a single
 * update and hexDigest, and serves as the baseline for the chunked runs. An object takes updates
 * until its digest is requested; from then on the digest is frozen.
 */
#include "foundation/md5.h"

#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"

namespace {

std::string md5Hex(const std::string& input) {
  __KVRMD5 md5;
  md5.update(input);
  return md5.hexDigest();
}

// Covers zero bytes and values above 127. Five repeats make 1280 bytes, exactly 20 blocks of 64,
// so the padding needs a block of its own.
std::string allByteValues(int repeats) {
  std::string bytes;
  for (int r = 0; r < repeats; ++r) {
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

TEST(MD5, DigestsOfReferenceInputs) {
  struct Case {
    std::string input;
    const char* hex;
  };
  const Case cases[] = {
      // The suite of RFC 1321.
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Padding fits the last block up to 55 bytes; 56 and 64 need a second one.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
      // Binary input, zero bytes included.
      {allByteValues(5), "82829f1f3f2bb0f18b25f278e5bba8bd"},
  };
  for (const auto& c : cases) EXPECT_EQ(md5Hex(c.input), c.hex) << c.input.size() << " bytes";
}

TEST(MD5, IncrementalInputEqualsOneShot) {
  const std::string input = allByteValues(3);
  const std::string oneShot = md5Hex(input);
  // The sizes lie around the 64-byte block and the 55-byte padding limit. Sizes 7 and 200 do not
  // divide the 768 bytes, so substr returns a shorter last piece.
  for (std::size_t chunk : {1u, 7u, 55u, 63u, 64u, 65u, 200u}) {
    __KVRMD5 md5;
    for (std::size_t at = 0; at < input.size(); at += chunk) md5.update(input.substr(at, chunk));
    EXPECT_EQ(md5.hexDigest(), oneShot) << "chunks of " << chunk;
  }
  __KVRMD5 withEmptyUpdates;
  // A null pointer with length zero must leave the state untouched.
  withEmptyUpdates.update(nullptr, 0);
  withEmptyUpdates.update(input);
  withEmptyUpdates.update("");
  EXPECT_EQ(withEmptyUpdates.hexDigest(), oneShot);
}

TEST(MD5, DigestBytesAreTheHexDigitsInOrderAndStayFixed) {
  __KVRMD5 md5;
  md5.update("abc");
  const __KVRMD5::Digest digest = md5.finalize();
  EXPECT_EQ(digest[0], 0x90);
  EXPECT_EQ(digest[15], 0x72);
  // A second finalize must return the stored digest instead of padding and hashing again.
  EXPECT_EQ(md5.finalize(), digest);
  EXPECT_EQ(md5.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");

  // The capture has to exist before the late update, whose four bytes are dropped with a warning.
  KVR::test::LogCapture capture;
  md5.update("more");
  EXPECT_TRUE(capture.contains(KVR::LogLevel::Warning, "MD5 digest is already finalized, ignoring 4 bytes"));
  EXPECT_EQ(md5.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
