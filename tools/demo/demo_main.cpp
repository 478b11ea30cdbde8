// The demo host: shows what the library does so far. Today that is its runtime foundation: log lines
// in their format, work on serial, concurrent and timer queues, and a round trip through the binary
// serialization format.
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/dispatch_queue.h"
#include "foundation/log.h"
#include "foundation/serialization.h"

namespace {

// Headings go to standard output, log lines to standard error: flush so they interleave in order.
void section(const char* title) {
  std::printf("\n== %s\n", title);
  std::fflush(stdout);
}

void showLogLines() {
  section("Log lines (tag K++, one line per message)");
  KVR_LOG_INFO("Velmora demo host starting");
  KVR_LOG_WARNING("A warning names the failing operation: %s", "nothing failed");
  KVR_LOG_VERBOSE("Verbose lines are below the default threshold and are not written");
}

void showQueues() {
  section("Dispatch queues");
  __KVRSerialDispatchQueue serial("DemoQueue");
  std::vector<int> order;
  for (int i = 1; i <= 5; ++i) serial.dispatchAsync([&order, i] { order.push_back(i); });
  serial.dispatchSync([&order] {
    std::string text;
    for (int i : order) text += std::to_string(i) + " ";
    KVR_LOG_INFO("Serial queue ran its tasks in order: %s", text.c_str());
  });

  __KVRConcurrentDispatchQueue concurrent("DemoWorkers", 4);
  std::atomic<int> done{0};
  for (int i = 0; i < 100; ++i) concurrent.dispatchAsync([&done] { ++done; });
  concurrent.stop();  // runs every task queued before the stop
  KVR_LOG_INFO("Concurrent queue with 4 threads ran %d tasks before it stopped", done.load());

  std::atomic<int> ticks{0};
  __KVRTimerDispatchQueue timer("DemoTimer", __KVRTime::Duration(20000), true, [&ticks] { ++ticks; });
  while (ticks.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  timer.stop();
  KVR_LOG_INFO("Timer queue with a 20 ms period ticked %d times", ticks.load());
}

std::string hex(const std::string& bytes) {
  std::string text;
  char digits[4];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof(digits), "%02X ", byte);
    text += digits;
  }
  return text;
}

void showSerialization() {
  section("Binary serialization");
  std::vector<std::string> texts = {"hi", ""};
  std::stringstream stream;
  KVR::serialize(stream, texts);
  KVR_LOG_INFO("vector<string>{\"hi\", \"\"} is %zu bytes: %s", stream.str().size(), hex(stream.str()).c_str());

  std::map<std::string, int64_t> levels = {{"ground", 0}, {"first", 1}};
  std::stringstream mapStream;
  KVR::serialize(mapStream, levels);
  std::map<std::string, int64_t> readBack;
  bool read = KVR::deserialize(mapStream, readBack);
  KVR_LOG_INFO("map<string, int64> round trip: %s, %zu entries, equal: %s", read ? "read" : "failed",
               readBack.size(), readBack == levels ? "yes" : "no");
}

}  // namespace

int main() {
  showLogLines();
  showQueues();
  showSerialization();
  std::printf("\nDone.\n");
  return 0;
}
