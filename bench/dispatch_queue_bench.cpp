// Dispatch throughput of a serial queue, with tasks posted from several threads at once, against the
// plainest queue that does the same job (one consumer thread, a deque under a mutex and a condition
// variable). Both run the same tiny task; items_per_second is tasks run per second.
//
// Also one advertiser delivery to a live listener, with 10 000 listeners registered and dropped before
// it against none: dropped listeners must not slow the deliveries after the first.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/advertiser.h"
#include "foundation/dispatch_queue.h"

namespace {

constexpr int kTasksPerProducer = 20000;

// The baseline: no flags, no stop protocol, no exception guard.
class PlainQueue {
 public:
  PlainQueue() : _thread([this] { run(); }) {}
  ~PlainQueue() {
    dispatchAsync(nullptr);  // an empty task ends the consumer
    _thread.join();
  }

  void dispatchAsync(std::function<void()>&& task) {
    std::lock_guard<std::mutex> lock(_mutex);
    _tasks.push_back(std::move(task));
    _available.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(_mutex);
        _available.wait(lock, [this] { return !_tasks.empty(); });
        task = std::move(_tasks.front());
        _tasks.pop_front();
      }
      if (!task) return;
      task();
    }
  }

  std::mutex _mutex;
  std::condition_variable _available;
  std::deque<std::function<void()>> _tasks;
  std::thread _thread;
};

// Signalled by the task that completes a round.
class RoundEnd {
 public:
  void reset(int expected) {
    std::lock_guard<std::mutex> lock(_mutex);
    _remaining.store(expected);
    _ended = false;
  }
  void taskRan() {
    if (_remaining.fetch_sub(1) != 1) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _ended = true;
    _signal.notify_one();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(_mutex);
    _signal.wait(lock, [this] { return _ended; });
  }

 private:
  std::atomic<int> _remaining{0};
  std::mutex _mutex;
  std::condition_variable _signal;
  bool _ended = false;
};

// One round: every producer thread posts its share, then the round waits until all tasks have run.
template <typename Queue>
void runRounds(benchmark::State& state, Queue& queue) {
  const int producers = static_cast<int>(state.range(0));
  const int total = producers * kTasksPerProducer;
  RoundEnd roundEnd;
  for (auto _ : state) {
    roundEnd.reset(total);
    std::vector<std::thread> threads;
    threads.reserve(producers);
    for (int p = 0; p < producers; ++p) {
      threads.emplace_back([&] {
        for (int i = 0; i < kTasksPerProducer; ++i) queue.dispatchAsync([&roundEnd] { roundEnd.taskRan(); });
      });
    }
    for (std::thread& thread : threads) thread.join();
    roundEnd.wait();
  }
  state.SetItemsProcessed(state.iterations() * total);
}

void BM_SerialDispatchQueue(benchmark::State& state) {
  __KVRSerialDispatchQueue queue("BenchQueue");
  runRounds(state, queue);
}

void BM_PlainMutexConditionQueue(benchmark::State& state) {
  PlainQueue queue;
  runRounds(state, queue);
}

class BenchListener {
 public:
  virtual ~BenchListener() = default;
  virtual void onBenchEvent() = 0;
};

class CountingListener : public BenchListener {
 public:
  void onBenchEvent() override { ++_events; }

 private:
  std::atomic<int64_t> _events{0};
};

void BM_AdvertiseWithDroppedListeners(benchmark::State& state) {
  auto queue = std::make_shared<__KVRSerialDispatchQueue>("BenchListenerQueue");
  __KVRAdvertiser<BenchListener> advertiser;
  auto live = std::make_shared<CountingListener>();
  advertiser.addListener(live, queue);
  // Each of these dies at once, without being removed.
  for (int64_t i = 0; i < state.range(0); ++i) {
    advertiser.addListener(std::make_shared<CountingListener>(), queue);
  }
  for (auto _ : state) {
    advertiser.advertiseToAllListeners([](BenchListener* listener) { listener->onBenchEvent(); });
  }
  queue->dispatchSync([] {});
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AdvertiseWithDroppedListeners)->Arg(0)->Arg(10000);

BENCHMARK(BM_SerialDispatchQueue)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMutexConditionQueue)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
