// Writing and reading 100 000 numbers and 100 000 texts in the binary serialization, each beside a
// floor: a plain writer and reader that copy the same bytes into and out of a buffer with memcpy,
// without stamps or a stream. The ratio of the two is the cost of the format and of std::iostream.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/serialization.h"

namespace {

// Both data sets have this many elements, which fits the 32-bit count that floorWrite puts in
// front of them.
constexpr size_t kCount = 100000;

// The static local is filled on the first call and shared by reference afterwards, so the write
// and read benchmarks of numbers all work on the same values.
const std::vector<int64_t>& numbers() {
  static const std::vector<int64_t> values = [] {
    std::vector<int64_t> result;
    // With a 64-bit size_t the product does not wrap: index 1 gives 2654435761 and index 2 gives
    // 5308871522, so the values soon need more than 32 bits.
    for (size_t index = 0; index < kCount; ++index)
      result.push_back(static_cast<int64_t>(index * 2654435761u));
    return result;
  }();
  return values;
}

const std::vector<std::string>& texts() {
  static const std::vector<std::string> values = [] {
    std::vector<std::string> result;
    // The texts differ in length, from 13 bytes ("text number 0") to 17 ("text number 99999").
    for (size_t index = 0; index < kCount; ++index) result.push_back("text number " + std::to_string(index));
    return result;
  }();
  return values;
}

// Makes the input of readSerialized ahead of its timed loop.
template <class T>
std::string serialized(const T& value) {
  std::stringstream stream;
  KVR::serialize(stream, value);
  return stream.str();
}

// The floor: host-order memcpy into a growing buffer, and back.

void appendRaw(std::string& buffer, const void* bytes, size_t size) {
  buffer.append(static_cast<const char*>(bytes), size);
}

// The layout is a 4-byte count and then 8 bytes per value, 800004 bytes for the full set. Nothing
// is reserved, so the regrowing of the buffer is part of the measured floor.
std::string floorWrite(const std::vector<int64_t>& values) {
  std::string buffer;
  uint32_t count = static_cast<uint32_t>(values.size());
  appendRaw(buffer, &count, sizeof(count));
  for (int64_t value : values) appendRaw(buffer, &value, sizeof(value));
  return buffer;
}

// Each text is preceded by its own 4-byte length, so "text number 7" takes 4 + 13 = 17 bytes. The
// stored length also lets texts be empty or contain zero bytes.
std::string floorWrite(const std::vector<std::string>& values) {
  std::string buffer;
  uint32_t count = static_cast<uint32_t>(values.size());
  appendRaw(buffer, &count, sizeof(count));
  for (const std::string& value : values) {
    uint32_t length = static_cast<uint32_t>(value.size());
    appendRaw(buffer, &length, sizeof(length));
    appendRaw(buffer, value.data(), value.size());
  }
  return buffer;
}

// T appears only in the return type, so callers must name it, as readFloor does. There is no
// general definition: a new data type needs its own specialization as well as a floorWrite
// overload.
template <class T>
T floorRead(const std::string& buffer);

// Expects exactly what the number overload of floorWrite produced; the count read first is the
// only thing that ends the loop.
template <>
std::vector<int64_t> floorRead(const std::string& buffer) {
  std::vector<int64_t> values;
  const char* at = buffer.data();
  uint32_t count = 0;
  std::memcpy(&count, at, sizeof(count));
  at += sizeof(count);
  for (uint32_t index = 0; index < count; ++index) {
    int64_t value = 0;
    // The first value starts at offset 4, right behind the count, so it may be misaligned for an
    // int64_t; memcpy reads it whatever the alignment.
    std::memcpy(&value, at, sizeof(value));
    at += sizeof(value);
    values.push_back(value);
  }
  return values;
}

template <>
std::vector<std::string> floorRead(const std::string& buffer) {
  std::vector<std::string> values;
  const char* at = buffer.data();
  uint32_t count = 0;
  std::memcpy(&count, at, sizeof(count));
  at += sizeof(count);
  for (uint32_t index = 0; index < count; ++index) {
    uint32_t length = 0;
    std::memcpy(&length, at, sizeof(length));
    at += sizeof(length);
    // Builds the string in place from the given length, without looking for a terminator.
    values.emplace_back(at, length);
    at += length;
  }
  return values;
}

template <class T>
void writeSerialized(benchmark::State& state, const T& values) {
  for (auto _ : state) {
    // A new stream per iteration makes every write start from empty; its construction is timed
    // too.
    std::stringstream stream;
    benchmark::DoNotOptimize(KVR::serialize(stream, values));
    benchmark::DoNotOptimize(stream.tellp());
  }
  // Counts elements rather than bytes: 50 iterations over the full set report 5000000 items, from
  // which the library derives a rate.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

template <class T>
void writeFloor(benchmark::State& state, const T& values) {
  for (auto _ : state) {
    // The overload is picked by the type of values, so both data sets share this loop.
    std::string buffer = floorWrite(values);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

template <class T>
void readSerialized(benchmark::State& state, const T& values) {
  const std::string bytes = serialized(values);
  for (auto _ : state) {
    // The stream takes its own copy of the bytes, and that copy is timed. readFloor has no
    // counterpart to it, as it reads straight from the string.
    std::stringstream stream(bytes);
    T read;
    // The size is compared as well, so a read that reports success but yields too few elements
    // still marks the run as an error.
    if (!KVR::deserialize(stream, read) || read.size() != values.size()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

template <class T>
void readFloor(benchmark::State& state, const T& values) {
  const std::string bytes = floorWrite(values);
  for (auto _ : state) {
    T read = floorRead<T>(bytes);
    benchmark::DoNotOptimize(read.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}

// The data set is an argument, so it is built before the callee's timed loop starts, even on first
// use.
void BM_WriteNumbers(benchmark::State& state) { writeSerialized(state, numbers()); }
void BM_WriteNumbersFloor(benchmark::State& state) { writeFloor(state, numbers()); }
void BM_ReadNumbers(benchmark::State& state) { readSerialized(state, numbers()); }
void BM_ReadNumbersFloor(benchmark::State& state) { readFloor(state, numbers()); }
void BM_WriteTexts(benchmark::State& state) { writeSerialized(state, texts()); }
void BM_WriteTextsFloor(benchmark::State& state) { writeFloor(state, texts()); }
void BM_ReadTexts(benchmark::State& state) { readSerialized(state, texts()); }
void BM_ReadTextsFloor(benchmark::State& state) { readFloor(state, texts()); }

BENCHMARK(BM_WriteNumbers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteNumbersFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNumbers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNumbersFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTextsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTextsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
