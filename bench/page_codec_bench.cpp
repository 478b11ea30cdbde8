// Raw throughput of the page codec on 4096-byte pages: one CMAC tweak and one XTS pass per page, with
// cipher objects keyed once; argument 1 runs the blocks on the processor's 256-bit AES instructions
// where it has them, 0 on the library's AES as other processors do. Goal: above 1 GB/s each way on a
// machine with AES instructions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/page_codec.h"

namespace {

constexpr size_t kPageSize = 4096;
constexpr uint32_t kPages = 1024;

__KVRPageCodec& keyedCodec() {
  static __KVRPageCodec* codec = [] {
    auto* keyed = new __KVRPageCodec();
    const std::string key(32, '\x5a');
    keyed->deriveWriteKeys(key.data(), key.size());
    keyed->useWriteKeysForReading();
    return keyed;
  }();
  return *codec;
}

void BM_EncryptPage(benchmark::State& state) {
  __KVRPageCodec::setAesInstructionsEnabled(state.range(0) != 0);
  __KVRPageCodec& codec = keyedCodec();
  std::vector<uint8_t> page(kPageSize, 0x42);
  uint32_t number = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(codec.encryptPage(number, page.data(), page.size(), true));
    number = number % kPages + 1;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPageSize));
}
BENCHMARK(BM_EncryptPage)->ArgName("instructions")->Arg(1)->Arg(0);

void BM_DecryptPage(benchmark::State& state) {
  __KVRPageCodec::setAesInstructionsEnabled(state.range(0) != 0);
  __KVRPageCodec& codec = keyedCodec();
  std::vector<uint8_t> page(kPageSize, 0x42);
  uint32_t number = 1;
  for (auto _ : state) {
    codec.decryptPage(number, page.data(), page.size());
    benchmark::DoNotOptimize(page.data());
    number = number % kPages + 1;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPageSize));
}
BENCHMARK(BM_DecryptPage)->ArgName("instructions")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
