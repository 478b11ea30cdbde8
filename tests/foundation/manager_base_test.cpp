/*
 * Tests three base classes: a manager with its own serial queue and listeners, a periodic manager
 * driven by a timer queue, and an advertiser that starts and stops its owner as listeners come and
 * go. Test subclasses record calls or thread ids, and the tests compare these with the id of the
 * queue expected to run them. Delivery is asynchronous, so a test first waits for events, makes a
 * synchronous call on the queue or drains the global queue, and only then reads what was recorded.
 */
#include "foundation/manager_base.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "foundation/auto_start_stop_advertiser.h"
#include "log_capture.h"
#include "queue_drain.h"
#include "recording_listener.h"
#include "task_gate.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::drainGlobalQueue;
using KVR::test::LogCapture;
using KVR::test::RecordingListener;
using KVR::test::TaskGate;
using KVR::test::waitUntil;
using namespace std::chrono_literals;

class TestManagerListener {
 public:
  virtual ~TestManagerListener() = default;
  virtual void onTestManagerEvent(int value) = 0;
};

// What another component advertises; the managers below listen to it.
class SourceListener {
 public:
  virtual ~SourceListener() = default;
  virtual void onSourceEvent() = 0;
};

// The synchronous call returns after the task has run, so writing to a local by reference is
// sound. On a stopped queue the task does not run and the id stays the default one, which matches
// no thread.
std::thread::id workerThreadOf(__KVRDispatchQueue& queue) {
  std::thread::id id;
  queue.dispatchSync([&id] { id = std::this_thread::get_id(); });
  return id;
}

// ---- manager base ----

class TestManager : public __KVRManagerBase<TestManager, TestManagerListener>, public SourceListener {
 public:
  TestManager() : __KVRManagerBase("TestManager") {}

  // Records the delivering thread rather than the event, which lets a test tell on whose queue the
  // callback ran.
  void onSourceEvent() override { _sourceEventThreads.record(std::this_thread::get_id()); }

  // Registers with a source so that its callbacks run on this manager's queue.
  void listenTo(__KVRAdvertiser<SourceListener>& source) { source.addListener(shared_from_this(), _queue); }

  __KVRSerialDispatchQueue& queue() { return *_queue; }

  RecordingListener<std::thread::id> _sourceEventThreads;
};

TEST(ManagerBase, QueueIsNamedAfterTheManagerAndStopsForGood) {
  auto manager = std::make_shared<TestManager>();
  LogCapture capture;
  // Stopping from the queue's own thread is the one operation that logs the queue's name.
  ASSERT_TRUE(manager->queue().dispatchSync([&] { manager->stopQueue(); }));
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Queue (TestManagerQueue) is stopped from the same thread."));
  bool ran = false;
  // A stopped queue refuses the task and returns false instead of blocking, so the flag stays
  // false.
  EXPECT_FALSE(manager->queue().dispatchSync([&ran] { ran = true; }));
  EXPECT_FALSE(ran);
}

TEST(ManagerBase, StopQueueFromOutsideEndsTheQueue) {
  auto manager = std::make_shared<TestManager>();
  manager->stopQueue();
  // The second call shows that stopping an already stopped queue is harmless.
  manager->stopQueue();
  EXPECT_FALSE(manager->queue().dispatchSync([] {}));
}

TEST(ManagerBase, SharedFromThisAndListeningOnItsOwnQueue) {
  // The manager has to be owned by a shared_ptr, since listenTo registers it through
  // shared_from_this.
  auto manager = std::make_shared<TestManager>();
  EXPECT_EQ(manager->shared_from_this(), manager);

  __KVRAdvertiser<SourceListener> source;
  manager->listenTo(source);
  source.advertiseToAllListeners([](SourceListener* listener) { listener->onSourceEvent(); });
  ASSERT_TRUE(manager->_sourceEventThreads.waitForEvents(1));
  EXPECT_EQ(manager->_sourceEventThreads.events()[0], workerThreadOf(manager->queue()));
}

TEST(ManagerBase, AdvertisesToItsOwnListeners) {
  class Listener : public TestManagerListener, public RecordingListener<int> {
   public:
    void onTestManagerEvent(int value) override { record(value); }
  };
  auto manager = std::make_shared<TestManager>();
  auto listener = std::make_shared<Listener>();
  auto queue = std::make_shared<__KVRSerialDispatchQueue>("ListenerQueue");
  // The result pairs whether the registry changed with the number of listeners afterwards: the
  // first add gives (true, 1), and the removal below gives (true, 0).
  EXPECT_EQ(manager->addListener(listener, queue), TestManager::Result(true, 1));
  manager->advertiseToAllListeners([](TestManagerListener* l) { l->onTestManagerEvent(9); });
  ASSERT_TRUE(listener->waitForEvents(1));
  EXPECT_EQ(listener->events()[0], 9);
  EXPECT_EQ(manager->removeListener(listener), TestManager::Result(true, 0));
}

// ---- periodic manager base ----

class TestPeriodicManager : public __KVRPeriodicManagerBase<TestPeriodicManager, TestManagerListener> {
 public:
  explicit TestPeriodicManager(std::chrono::microseconds period)
      : __KVRPeriodicManagerBase("TestPeriodic", period) {}
  // The tick points at this manager: the queue must be stopped before the manager goes.
  ~TestPeriodicManager() override { stopQueue(); }

  void periodicTask() override { _tickThreads.record(std::this_thread::get_id()); }

  __KVRTimerDispatchQueue& queue() { return *_queue; }

  RecordingListener<std::thread::id> _tickThreads;
};

TEST(PeriodicManagerBase, TimerStartsPausedAndNeverTicksUntilResumed) {
  // With a period of 1 ms, a running timer would tick many times within the 100 ms wait below, so
  // silence means that it is paused.
  auto manager = std::make_shared<TestPeriodicManager>(1ms);
  EXPECT_TRUE(manager->queue().isTimerPaused());
  EXPECT_FALSE(manager->_tickThreads.waitForEvents(1, 100ms)) << "periodicTask ran on a timer never resumed";

  manager->queue().resumeTimer();
  ASSERT_TRUE(manager->_tickThreads.waitForEvents(3));
  // Stopping first ends the ticking before the recorded threads are copied and compared.
  manager->stopQueue();
  std::vector<std::thread::id> threads = manager->_tickThreads.events();
  for (std::thread::id thread : threads) EXPECT_EQ(thread, threads.front());
  EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST(PeriodicManagerBase, ManualTickRunsThePeriodicTaskOnTheQueue) {
  // The period of an hour rules out a timer tick during the test, so the one event counted comes
  // from runTickNow.
  auto manager = std::make_shared<TestPeriodicManager>(1h);
  manager->queue().runTickNow();
  // This synchronous task also comes after the tick on the queue, so the tick is recorded by the
  // time the events are counted.
  std::thread::id queueThread = workerThreadOf(manager->queue());
  ASSERT_EQ(manager->_tickThreads.eventCount(), 1u);
  EXPECT_EQ(manager->_tickThreads.events()[0], queueThread);
  EXPECT_EQ(manager->shared_from_this(), manager);
}

TEST(PeriodicManagerBase, QueueIsNamedAfterTheManager) {
  auto manager = std::make_shared<TestPeriodicManager>(1h);
  LogCapture capture;
  ASSERT_TRUE(manager->queue().dispatchSync([&] { manager->stopQueue(); }));
  EXPECT_TRUE(
      capture.contains(LogLevel::Error, "Queue (TestPeriodicQueue) is stopped from the same thread."));
}

// ---- auto start/stop advertiser ----

using StartStopLog = RecordingListener<std::string>;

// Records its start and stop calls in a log owned by the test, with the thread that made them.
class TestSupplier : public __KVRAutoStartStopAdvertiser<SourceListener> {
 public:
  explicit TestSupplier(StartStopLog& log) : _log(log) {}
  void start() override { note("start"); }
  void stop() override { note("stop"); }

  std::vector<std::thread::id> _threads;  // written on the global queue only

 private:
  // Runs on the global queue. The thread list has no lock of its own, so a test reads it only
  // after draining that queue.
  void note(const std::string& call) {
    _log.record(call);
    _threads.push_back(std::this_thread::get_id());
  }

  // A reference, so the log must outlive the supplier.
  StartStopLog& _log;
};

class Source : public SourceListener {
 public:
  void onSourceEvent() override {}
};

class AutoStartStopAdvertiser : public testing::Test {
 protected:
  // Start and stop are only queued by the add and remove calls, so the queue is drained before the
  // log is read. The log is never cleared; each expectation lists the whole history so far.
  std::vector<std::string> calls() {
    EXPECT_TRUE(drainGlobalQueue());
    return _log.events();
  }

  // Declared before the supplier, which takes a reference to it: members are built in this order
  // and destroyed in reverse.
  StartStopLog _log;
  std::shared_ptr<TestSupplier> _supplier = std::make_shared<TestSupplier>(_log);
};

TEST_F(AutoStartStopAdvertiser, StartsWithTheFirstListenerAndStopsWithTheLast) {
  using Calls = std::vector<std::string>;
  auto a = std::make_shared<Source>();
  auto b = std::make_shared<Source>();
  auto never = std::make_shared<Source>();

  EXPECT_EQ(_supplier->addListener(a, nullptr), TestSupplier::Result(true, 1));
  EXPECT_EQ(calls(), Calls({"start"}));
  _supplier->addListener(b, nullptr);
  _supplier->addListener(a, nullptr);
  EXPECT_EQ(calls(), Calls({"start"})) << "a second or repeated listener starts nothing";
  _supplier->removeListener(b);
  _supplier->removeListener(never);
  EXPECT_EQ(calls(), Calls({"start"})) << "one listener is left";
  EXPECT_EQ(_supplier->removeListener(a), TestSupplier::Result(true, 0));
  EXPECT_EQ(calls(), Calls({"start", "stop"}));
  _supplier->removeListener(a);
  EXPECT_EQ(calls(), Calls({"start", "stop"})) << "removing from an empty registry stops nothing";

  // Last out and first in, back to back: stop, then start.
  _supplier->addListener(b, nullptr);
  // Nothing is drained between these calls, so the expected order shows that queued stops and
  // starts are neither merged nor swapped.
  _supplier->removeListener(b);
  _supplier->addListener(a, nullptr);
  EXPECT_EQ(calls(), Calls({"start", "stop", "start", "stop", "start"}));
}

TEST_F(AutoStartStopAdvertiser, StartAndStopRunOnTheGlobalQueue) {
  auto a = std::make_shared<Source>();
  _supplier->addListener(a, nullptr);
  _supplier->removeListener(a);
  ASSERT_EQ(calls().size(), 2u);
  // Shared with the task, so the place it writes to remains valid even if the test returns early.
  auto global = std::make_shared<std::thread::id>();
  KVR::dispatchOnGlobalQueue([global] { *global = std::this_thread::get_id(); });
  ASSERT_TRUE(drainGlobalQueue());
  EXPECT_EQ(_supplier->_threads, (std::vector<std::thread::id>{*global, *global}));
}

TEST_F(AutoStartStopAdvertiser, DeadListenerKeepsTheOwnerStarted) {
  auto a = std::make_shared<Source>();
  _supplier->addListener(std::make_shared<Source>(), nullptr);  // dies at once, stays registered
  _supplier->addListener(a, nullptr);
  // The count goes 1, 2, 1: the dead entry still counts, so it never reaches zero and no stop
  // follows.
  _supplier->removeListener(a);
  EXPECT_EQ(calls(), std::vector<std::string>({"start"}));
}

TEST_F(AutoStartStopAdvertiser, DeliveryThatRemovesTheLastDeadListenerStopsTheOwner) {
  using Calls = std::vector<std::string>;
  _supplier->addListener(std::make_shared<Source>(), nullptr);  // dies at once
  // Delivery finds the listener dead and drops its entry. That takes the count from 1 to 0 and
  // stops the owner just as an explicit removal would.
  _supplier->advertiseToAllListeners([](SourceListener* listener) { listener->onSourceEvent(); });
  EXPECT_EQ(calls(), Calls({"start", "stop"}));
  _supplier->addListener(std::make_shared<Source>(), nullptr);
  EXPECT_EQ(calls(), Calls({"start", "stop", "start"}));
}

TEST_F(AutoStartStopAdvertiser, NewListenerTakingOverADeadEntryDoesNotStartAgain) {
  // Both listeners are built in this storage, so the second has the address of the first, whose
  // dead entry is still registered. The deleter only runs the destructor, because the memory is
  // not from the heap.
  alignas(Source) unsigned char storage[sizeof(Source)];
  auto destroyOnly = [](Source* source) { source->~Source(); };
  std::shared_ptr<Source> first(new (storage) Source, destroyOnly);
  _supplier->addListener(first, nullptr);
  first.reset();
  std::shared_ptr<Source> second(new (storage) Source, destroyOnly);
  // The new listener replaces the dead entry and the count stays at 1. It never passes through
  // zero, so no second start is queued.
  EXPECT_EQ(_supplier->addListener(second, nullptr), TestSupplier::Result(true, 1));
  EXPECT_EQ(calls(), std::vector<std::string>({"start"}));
  _supplier->removeListener(second);
  EXPECT_EQ(calls(), std::vector<std::string>({"start", "stop"}));
}

TEST_F(AutoStartStopAdvertiser, StartOfAnAdvertiserGoneBeforeItRunsDoesNothing) {
  TaskGate gate;
  // Holds the global queue at the gate, so the start queued next cannot run until the gate opens.
  KVR::dispatchOnGlobalQueue([&gate] { gate.pass(); });
  ASSERT_TRUE(gate.waitForWaiting(1));
  _supplier->addListener(std::make_shared<Source>(), nullptr);
  // Drops the only owner while the start is still waiting. A queued task that kept the supplier
  // alive would record a start here.
  _supplier.reset();
  gate.open();
  EXPECT_TRUE(calls().empty());
}

TEST_F(AutoStartStopAdvertiser, RacingFirstAddsAndLastRemovesKeepStartAndStopInStep) {
  // Two threads each add and remove their own listener; the count goes 0 -> 1 -> 0 in some interleaving,
  // and the start and stop tasks must follow it: strictly alternating, ending stopped.
  auto run = [this] {
    auto own = std::make_shared<Source>();
    // The number of calls depends on the interleaving. If both threads add before either removes,
    // the count goes 1, 2, 1, 0 and two rounds give one start and one stop; without any overlap,
    // 600 rounds give 1200 calls.
    for (int i = 0; i < 300; ++i) {
      _supplier->addListener(own, nullptr);
      _supplier->removeListener(own);
    }
  };
  std::thread one(run);
  std::thread two(run);
  one.join();
  two.join();
  std::vector<std::string> seen = calls();
  ASSERT_FALSE(seen.empty());
  // Even positions must be starts and odd ones stops, so a doubled or swapped call fails at its
  // index.
  for (size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(seen[i], i % 2 == 0 ? "start" : "stop") << "call " << i;
  }
  EXPECT_EQ(seen.back(), "stop");
}

TEST(AutoStartStopAdvertiserOwnership, WithoutASharedOwnerTheCallThrowsAfterChangingTheRegistry) {
  StartStopLog log;
  // Built on the stack without a shared_ptr, so shared_from_this has no owner to return and
  // throws.
  TestSupplier supplier(log);
  auto a = std::make_shared<Source>();
  EXPECT_THROW(supplier.addListener(a, nullptr), std::bad_weak_ptr);
  // The listener is already registered, so this call changes nothing, has no start to queue and
  // does not throw.
  EXPECT_EQ(supplier.addListener(a, nullptr), TestSupplier::Result(false, 1))
      << "the first call registered it";
}

}  // namespace
