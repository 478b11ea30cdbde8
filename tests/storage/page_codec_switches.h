// The page codec's process-wide switches for tests, each set for the lifetime of an object and back on
// after it: the checkpoint pass-through (with the number of pages it gave meanwhile), for tests that
// compare files written with and without it, and the processor's AES instructions, so that the
// library's AES is tested on machines that have them.
#pragma once

#include <cstdint>

#include "storage/page_codec.h"

namespace KVR::test {

class PassThroughSwitch {
 public:
  explicit PassThroughSwitch(bool enabled) : _before(__KVRPageCodec::passedThroughPages()) {
    __KVRPageCodec::setPassThroughEnabled(enabled);
  }
  ~PassThroughSwitch() { __KVRPageCodec::setPassThroughEnabled(true); }
  PassThroughSwitch(const PassThroughSwitch&) = delete;
  PassThroughSwitch& operator=(const PassThroughSwitch&) = delete;

  uint64_t passedThroughPages() const { return __KVRPageCodec::passedThroughPages() - _before; }

 private:
  uint64_t _before;
};

class AesInstructionsSwitch {
 public:
  explicit AesInstructionsSwitch(bool enabled) { __KVRPageCodec::setAesInstructionsEnabled(enabled); }
  ~AesInstructionsSwitch() { __KVRPageCodec::setAesInstructionsEnabled(true); }
  AesInstructionsSwitch(const AesInstructionsSwitch&) = delete;
  AesInstructionsSwitch& operator=(const AesInstructionsSwitch&) = delete;
};

}  // namespace KVR::test
