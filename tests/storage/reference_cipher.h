// An implementation of the database page encryption written apart from the library's codec, from its
// definition: PBKDF2(SHA-256) keys, AES-256/XTS per page, the CMAC(AES-256) of the page number as the
// tweak. Tests check the files the library writes against it. Every call makes fresh cipher objects.
#pragma once

#include <cstdint>
#include <string>

namespace KVR::test {

struct ReferenceKeys {
  std::string xtsKey;    // 64 bytes
  std::string tweakKey;  // 32 bytes
};

ReferenceKeys referenceKeys(const std::string& passphrase);
std::string referenceTweak(const ReferenceKeys& keys, uint32_t page);
std::string referenceEncryptPage(const ReferenceKeys& keys, uint32_t page, const std::string& plain);
std::string referenceDecryptPage(const ReferenceKeys& keys, uint32_t page, const std::string& cipher);
// Decrypts a whole database file page by page.
std::string referenceDecryptDatabase(const ReferenceKeys& keys, const std::string& file, size_t pageSize);

}  // namespace KVR::test
