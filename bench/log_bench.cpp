// One log line whose signature is a long run of words, for lengths from 1 KB to 1 MB: the cost must
// grow in proportion to the length (the reported complexity is N, not N squared). The line is handed
// to a sink that only takes its length, so writing it costs nothing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "foundation/log.h"
#include "log_capture_hook.h"

namespace {

// "w w w ... w()": every blank is a place where the method-name rule drops what came before.
std::string signatureOfLength(size_t length) {
  std::string signature;
  while (signature.size() + 3 < length) signature += "w ";
  return signature + "f()";
}

void BM_LogWithLongSignature(benchmark::State& state) {
  size_t written = 0;
  KVR::platform::setLogSink([&written](int, const char*, const char* text) { written += std::strlen(text); });
  const std::string signature = signatureOfLength(static_cast<size_t>(state.range(0)));
  for (auto _ : state) KVR::log(KVR::LogLevel::Error, signature.c_str(), 1, "message", false);
  KVR::platform::setLogSink(nullptr);
  benchmark::DoNotOptimize(written);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_LogWithLongSignature)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Complexity();

}  // namespace

BENCHMARK_MAIN();
