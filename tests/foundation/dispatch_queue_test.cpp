/*
 * Checks the serial, concurrent, timer and global dispatch queues: which tasks run and where, what
 * stopping does to waiting tasks and callers, how exceptions end, and when timers tick. Rules
 * shared by several kinds run as parameterised suites over a subject, which bundles a queue with a
 * counter of its posts and its number of workers. The usual pattern is to hold the workers at a
 * gate, post or stop meanwhile, then open the gate and look at what ran. The post counter shows
 * from outside when another thread has reached a certain point inside dispatchSync or stop. Timer
 * tests mostly check lower bounds, since a busy machine can delay a tick but must not bring it
 * forward.
 */
#include "foundation/dispatch_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "task_gate.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::TaskGate;
using KVR::test::waitUntil;
using namespace std::chrono_literals;

// ---- queues under test ----

class PostCounter {
 public:
  int posts() const { return _posts.load(); }

 protected:
  // Sits in a base class that is no template, so a subject can point to it whatever the queue's
  // type is.
  std::atomic<int> _posts{0};
};

// Counts every post. stop sets the stopping flag before it posts its wake-up tasks, so a test that sees
// the wake-ups counted knows that the queue is stopping.
template <typename Queue>
class PostCountingQueue : public Queue, public PostCounter {
 public:
  using Queue::Queue;
  // Both overloads are overridden; with just one, posts made through the other would go uncounted
  // and the waits on the counter would time out.
  void dispatchAsync(const std::function<void()>& task) override {
    ++_posts;
    Queue::dispatchAsync(task);
  }
  void dispatchAsync(std::function<void()>&& task) override {
    ++_posts;
    Queue::dispatchAsync(std::move(task));
  }
};

// The paused timer has a period of an hour and shows a timer queue as a plain queue; the ticking
// one runs every millisecond, so its ticks mix with the tasks under test.
enum class Kind { Serial, Concurrent, PausedTimer, TickingTimer };

// The counter points into the object that queue owns, so it must not be used after the last
// reference to the queue is gone. workers is the number of tasks needed to occupy the whole queue,
// and of the wake-ups that stop posts.
struct Subject {
  std::shared_ptr<__KVRDispatchQueue> queue;
  PostCounter* counter;
  size_t workers;
};

template <typename Queue, typename... Arguments>
Subject makeSubject(size_t workers, Arguments&&... arguments) {
  auto queue = std::make_shared<PostCountingQueue<Queue>>(std::forward<Arguments>(arguments)...);
  // Taken before the queue is moved into the result, where just its base type is known.
  PostCounter* counter = queue.get();
  return {std::move(queue), counter, workers};
}

Subject makeQueue(Kind kind) {
  switch (kind) {
    case Kind::Serial:
      return makeSubject<__KVRSerialDispatchQueue>(1, "TestQueue");
    case Kind::Concurrent:
      // Both threes must agree: with a larger worker count, holdWorkers would wait for a thread
      // that does not exist.
      return makeSubject<__KVRConcurrentDispatchQueue>(3, "TestQueue", size_t{3});
    case Kind::PausedTimer:
      return makeSubject<__KVRTimerDispatchQueue>(1, "TestQueue", 1h, false, [] {});
    case Kind::TickingTimer:
      return makeSubject<__KVRTimerDispatchQueue>(1, "TestQueue", 1ms, true, [] {});
  }
  return {};
}

std::string kindName(const testing::TestParamInfo<Kind>& info) {
  switch (info.param) {
    case Kind::Serial:
      return "Serial";
    case Kind::Concurrent:
      return "Concurrent";
    case Kind::PausedTimer:
      return "PausedTimer";
    case Kind::TickingTimer:
      return "TickingTimer";
  }
  return "Unknown";
}

// Records which tasks ran, from any worker.
class RanLog {
 public:
  // The task refers to this log, so the log must outlive the queue's use of it. The id is recorded
  // when the task runs, not when it is made.
  std::function<void()> task(int id) {
    return [this, id] {
      std::lock_guard<std::mutex> lock(_mutex);
      _ids.push_back(id);
    };
  }
  // Returns a copy made under the lock, so a test can look at it while workers still add to the
  // log.
  std::vector<int> ids() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _ids;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<int> _ids;
};

// A task whose destruction can be watched: it owns the only reference to a token.
struct WatchedTask {
  // Move this into the queue instead of copying it; a copy left here would keep the token alive.
  std::function<void()> task;
  // Expired once the task and all its copies are destroyed, whether or not the task ran.
  std::weak_ptr<int> token;
};

// The local token ends on return, which leaves the closure as its owner. The flag is held by
// reference and must outlive the task.
WatchedTask watchedTask(std::atomic<bool>& ran) {
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  return {[token, &ran] { ran = true; }, watch};
}

// ---- every kind of queue ----

class AnyQueue : public testing::TestWithParam<Kind> {
 protected:
  // Occupies every worker at the gate.
  void holdWorkers(Subject& subject, TaskGate& gate) {
    // A worker that takes one of these tasks blocks in it, so as many tasks as workers occupy them
    // all.
    for (size_t i = 0; i < subject.workers; ++i) subject.queue->dispatchAsync([&gate] { gate.pass(); });
    // Once all have arrived, later tasks are certain to stay queued until the gate opens.
    ASSERT_TRUE(gate.waitForWaiting(subject.workers));
  }

  // Starts stop on another thread and returns once its wake-up tasks are posted (the queue is stopping).
  std::thread stopOnOtherThread(Subject& subject) {
    // Read before stop is called, so that its wake-ups are counted from here. With three workers
    // and 3 earlier posts, the wait ends at 6.
    int before = subject.counter->posts();
    std::thread stopper([&subject] { subject.queue->stop(); });
    EXPECT_TRUE(
        waitUntil([&] { return subject.counter->posts() >= before + static_cast<int>(subject.workers); }));
    // The caller must open any gate that holds the workers and then join this thread, as stop does
    // not finish before they do.
    return stopper;
  }
};

TEST_P(AnyQueue, TasksQueuedBeforeStopAllRunAndTasksPostedAfterItNever) {
  Subject subject = makeQueue(GetParam());
  TaskGate gate;
  holdWorkers(subject, gate);
  RanLog log;
  std::vector<int> expected;
  for (int id = 0; id < 20; ++id) {
    subject.queue->dispatchAsync(log.task(id));
    expected.push_back(id);
  }
  std::thread stopper = stopOnOtherThread(subject);
  gate.open();
  stopper.join();

  std::vector<int> ran = log.ids();
  // Several workers may finish in any order, so just the set of tasks is checked there; with one
  // worker the order itself is part of the check.
  if (subject.workers > 1) std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, expected);

  std::atomic<bool> lateRan{false};
  WatchedTask late = watchedTask(lateRan);
  // Posting to a stopped queue is accepted silently, and the task waits for a worker that no
  // longer comes.
  subject.queue->dispatchAsync(std::move(late.task));
  // Drops the last reference, so the queue and the task left in it are destroyed here.
  subject.queue.reset();
  EXPECT_TRUE(late.token.expired()) << "a task left in a destroyed queue is destroyed";
  EXPECT_FALSE(lateRan);
}

TEST_P(AnyQueue, DispatchSyncOnStoppedQueueReturnsFalseWithoutRunningOrLogging) {
  Subject subject = makeQueue(GetParam());
  subject.queue->stop();
  subject.queue->stop();  // a second stop does nothing
  // Starts after both stops, so it sees just what dispatchSync logs.
  LogCapture capture;
  bool ran = false;
  EXPECT_FALSE(subject.queue->dispatchSync([&ran] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_P(AnyQueue, DispatchSyncWhileStoppingReturnsFalseWithoutRunning) {
  Subject subject = makeQueue(GetParam());
  TaskGate gate;
  holdWorkers(subject, gate);
  std::thread stopper = stopOnOtherThread(subject);
  std::atomic<bool> ran{false};
  std::atomic<bool> returned{false};
  // Starts as true, so the false expected below can come from the call alone.
  bool result = true;
  std::thread caller([&] {
    result = subject.queue->dispatchSync([&ran] { ran = true; });
    returned = true;
  });
  // The gate is still closed here, so the caller can return just because it does not wait for a
  // worker.
  EXPECT_TRUE(waitUntil([&] { return returned.load(); })) << "must not wait for a stopping queue";
  gate.open();
  stopper.join();
  caller.join();
  EXPECT_FALSE(result);
  EXPECT_FALSE(ran);
}

TEST_P(AnyQueue, DispatchSyncPostedBeforeStopStillRunsAndReturnsTrue) {
  Subject subject = makeQueue(GetParam());
  TaskGate gate;
  holdWorkers(subject, gate);
  int before = subject.counter->posts();
  std::atomic<bool> ran{false};
  bool result = false;
  std::thread caller([&] { result = subject.queue->dispatchSync([&ran] { ran = true; }); });
  // The caller's task passes through dispatchAsync, so a higher count shows that its post came
  // before the stop that follows.
  EXPECT_TRUE(waitUntil([&] { return subject.counter->posts() > before; }));
  std::thread stopper = stopOnOtherThread(subject);
  gate.open();
  caller.join();
  stopper.join();
  EXPECT_TRUE(result);
  EXPECT_TRUE(ran);
}

TEST_P(AnyQueue, ThrowingTaskIsLoggedAndTheQueueGoesOn) {
  // One exception that carries a message and one thrown value that is no std::exception, as the
  // two are logged differently.
  struct Case {
    std::function<void()> thrower;
    const char* message;
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("boom"); }, "An exception occurred: boom"},
      {[] { throw 42; }, "An unknown exception occurred"},
  };
  // One queue serves both cases, so the second also shows that the first exception did not end it.
  Subject subject = makeQueue(GetParam());
  for (const Case& c : cases) {
    LogCapture capture;
    subject.queue->dispatchAsync(c.thrower);
    EXPECT_TRUE(waitUntil([&] { return capture.contains(LogLevel::Error, c.message); })) << c.message;
    EXPECT_TRUE(subject.queue->dispatchSync([] {}));
  }
}

TEST_P(AnyQueue, DispatchSyncOfThrowingTaskReturnsFalseAndIsLogged) {
  Subject subject = makeQueue(GetParam());
  LogCapture capture;
  EXPECT_FALSE(subject.queue->dispatchSync([] { throw std::runtime_error("sync boom"); }));
  // Waits for the line instead of reading it at once, so the test does not depend on whether it is
  // logged before dispatchSync returns.
  EXPECT_TRUE(
      waitUntil([&] { return capture.contains(LogLevel::Error, "An exception occurred: sync boom"); }));
  EXPECT_TRUE(subject.queue->dispatchSync([] {}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnyQueue,
                         testing::Values(Kind::Serial, Kind::Concurrent, Kind::PausedTimer,
                                         Kind::TickingTimer),
                         kindName);

// ---- queues with one worker: serial and timer ----

class SingleWorkerQueue : public testing::TestWithParam<Kind> {};

TEST_P(SingleWorkerQueue, RunsTasksInOrderOnOneThreadOfItsOwn) {
  Subject subject = makeQueue(GetParam());
  std::mutex mutex;
  std::vector<std::thread::id> threads;
  RanLog log;
  for (int id = 0; id < 50; ++id) {
    subject.queue->dispatchAsync([&, id] {
      // Makes the recording task and runs it at once, inside the queued one, so that id and thread
      // belong to the same run.
      log.task(id)();
      std::lock_guard<std::mutex> lock(mutex);
      threads.push_back(std::this_thread::get_id());
    });
  }
  // With one worker this returns after the 50 tasks before it, so threads can then be read without
  // the lock.
  ASSERT_TRUE(subject.queue->dispatchSync([] {}));
  std::vector<int> expected(50);
  for (int id = 0; id < 50; ++id) expected[id] = id;
  EXPECT_EQ(log.ids(), expected);
  ASSERT_EQ(threads.size(), 50u);
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 50);
}

TEST_P(SingleWorkerQueue, DispatchSyncFromItsOwnTaskRunsInline) {
  Subject subject = makeQueue(GetParam());
  std::vector<std::string> steps;
  bool innerResult = false;
  bool outerResult = subject.queue->dispatchSync([&] {
    std::thread::id outer = std::this_thread::get_id();
    // The only worker is busy with the outer task; if the inner one were queued, both would wait
    // for each other for ever.
    innerResult = subject.queue->dispatchSync([&] {
      steps.push_back(std::this_thread::get_id() == outer ? "inner on same thread" : "inner elsewhere");
    });
    steps.push_back("outer after inner");
  });
  EXPECT_TRUE(outerResult);
  EXPECT_TRUE(innerResult);
  EXPECT_EQ(steps, (std::vector<std::string>{"inner on same thread", "outer after inner"}));
}

// A queued task's exception is logged and turned into false, but an inline one has its caller on
// the same stack and reaches it as a normal throw. The outer call returns true because its task
// catches it.
TEST_P(SingleWorkerQueue, InlineDispatchSyncPassesTheExceptionToItsCaller) {
  Subject subject = makeQueue(GetParam());
  std::string caught;
  EXPECT_TRUE(subject.queue->dispatchSync([&] {
    try {
      subject.queue->dispatchSync([] { throw std::runtime_error("inline"); });
    } catch (const std::runtime_error& error) {
      caught = error.what();
    }
  }));
  EXPECT_EQ(caught, "inline");
}

TEST_P(SingleWorkerQueue, StopFromItsOwnTaskEndsTheWorkerAfterThatTask) {
  Subject subject = makeQueue(GetParam());
  LogCapture capture;
  TaskGate gate;
  std::atomic<bool> callerFinished{false};
  subject.queue->dispatchAsync([&] {
    // Holds the task until the next one is queued behind it, so stop is certain to find a task
    // waiting.
    gate.pass();
    subject.queue->stop();
    callerFinished = true;
  });
  std::atomic<bool> nextRan{false};
  WatchedTask next = watchedTask(nextRan);
  subject.queue->dispatchAsync(std::move(next.task));
  gate.open();

  EXPECT_TRUE(waitUntil([&] { return callerFinished.load(); }));
  EXPECT_TRUE(capture.contains(
      LogLevel::Error, "Queue (TestQueue) is stopped from the same thread. Join will cause a deadlock!"));
  // The queue refuses work although its worker was never joined.
  EXPECT_FALSE(subject.queue->dispatchSync([] {}));
  subject.queue.reset();
  // The task queued behind the caller is destroyed unrun once the detached worker has ended.
  EXPECT_TRUE(waitUntil([&] { return next.token.expired(); }));
  EXPECT_FALSE(nextRan);
}

// The serial, concurrent and timer queues share this wait.
TEST(SerialDispatchQueue, DispatchSyncWaitsToTheEndOfItsTaskThatStopsTheQueue) {
  Subject subject = makeQueue(Kind::Serial);
  LogCapture capture;
  std::atomic<bool> callerReturned{false};
  // Stays -1 until the task has looked, then 0 if the caller was still waiting and 1 if it had
  // already returned.
  std::atomic<int> returnedWhileTaskRan{-1};
  bool result = false;
  std::thread caller([&] {
    result = subject.queue->dispatchSync([&] {
      // Called on the worker itself, so stop returns while its own task is still running, and the
      // caller must go on waiting for that task.
      subject.queue->stop();
      // Longer than one wait slice of the caller; a caller that gave up would be seen here.
      returnedWhileTaskRan = waitUntil([&] { return callerReturned.load(); }, 2500ms) ? 1 : 0;
    });
    callerReturned = true;
  });
  caller.join();
  // The value is set by the worker, so it is waited for and not assumed to be there when the
  // caller returns.
  ASSERT_TRUE(waitUntil([&] { return returnedWhileTaskRan.load() != -1; }));
  EXPECT_EQ(returnedWhileTaskRan.load(), 0) << "the caller returned while its task still ran";
  EXPECT_TRUE(result);
}

TEST_P(SingleWorkerQueue, QueueReleasedByItsOwnTaskEndsCleanly) {
  Subject subject = makeQueue(GetParam());
  LogCapture capture;
  TaskGate gate;
  std::weak_ptr<__KVRDispatchQueue> watch = subject.queue;
  // The task holds the last reference, so the queue is destroyed on its own worker after the task.
  subject.queue->dispatchAsync([owner = subject.queue, &gate] { gate.pass(); });
  std::atomic<bool> nextRan{false};
  WatchedTask next = watchedTask(nextRan);
  subject.queue->dispatchAsync(std::move(next.task));
  // The test's own reference goes while the worker is held, which leaves the one inside the
  // running task as the last.
  subject.queue.reset();
  gate.open();

  // Both must go: the queue itself and the task still waiting in it, which is destroyed unrun.
  EXPECT_TRUE(waitUntil([&] { return watch.expired() && next.token.expired(); }));
  EXPECT_FALSE(nextRan);
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Queue (TestQueue) is stopped from the same thread."));
}

// The concurrent kind is left out, since these tests rely on one fixed thread and on nested calls
// running inline.
INSTANTIATE_TEST_SUITE_P(Kinds, SingleWorkerQueue,
                         testing::Values(Kind::Serial, Kind::PausedTimer, Kind::TickingTimer), kindName);

// ---- concurrent queue ----

TEST(ConcurrentDispatchQueue, RunsTasksInParallel) {
  __KVRConcurrentDispatchQueue queue("TestQueue", 3);
  std::atomic<int> arrived{0};
  std::atomic<int> metAll{0};
  for (int i = 0; i < 3; ++i) {
    queue.dispatchAsync([&] {
      ++arrived;
      // Each task stays until all three have arrived, which can happen just if three workers run
      // at the same time. Run one after another, the first would time out and metAll would never
      // reach 3.
      if (waitUntil([&] { return arrived.load() == 3; })) ++metAll;
    });
  }
  EXPECT_TRUE(waitUntil([&] { return metAll.load() == 3; }));
}

TEST(ConcurrentDispatchQueue, DispatchSyncFromAWorkerIsQueuedForAnotherWorker) {
  __KVRConcurrentDispatchQueue queue("TestQueue", 2);
  std::thread::id outer;
  std::thread::id inner;
  bool innerResult = false;
  EXPECT_TRUE(queue.dispatchSync([&] {
    outer = std::this_thread::get_id();
    // The outer task blocks its worker here, so a second free worker is needed to run the inner
    // one. This differs from the queues with one worker, where the inner task runs inline.
    innerResult = queue.dispatchSync([&] { inner = std::this_thread::get_id(); });
  }));
  EXPECT_TRUE(innerResult);
  EXPECT_NE(inner, outer);
}

TEST(ConcurrentDispatchQueue, SingleThreadLogsAndStillWorks) {
  LogCapture capture;
  __KVRConcurrentDispatchQueue queue("TestQueue", 1);
  EXPECT_TRUE(capture.contains(
      LogLevel::Error,
      "Creating ConcurrentDispatchQueue with single thread, better to use SerialDispatchQueue!"));
  // The warning does not stop the queue from being built and used.
  bool ran = false;
  EXPECT_TRUE(queue.dispatchSync([&ran] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST(ConcurrentDispatchQueue, StopWaitsForEveryWorkerBeforeADispatchSyncCallerGivesUp) {
  // Three workers are held at a gate, the fourth runs the caller's task; the held ones end first.
  PostCountingQueue<__KVRConcurrentDispatchQueue> queue("TestQueue", size_t{4});
  TaskGate held;
  for (int i = 0; i < 3; ++i) queue.dispatchAsync([&held] { held.pass(); });
  // With three workers known to be held, the caller's task can go to the fourth alone.
  ASSERT_TRUE(held.waitForWaiting(3));
  TaskGate taskGate;
  std::atomic<bool> callerReturned{false};
  std::atomic<int> returnedWhileTaskRan{-1};
  bool result = false;
  std::thread caller([&] {
    result = queue.dispatchSync([&] {
      taskGate.pass();
      // Longer than one wait slice of the caller; a caller that gave up would be seen here.
      returnedWhileTaskRan = waitUntil([&] { return callerReturned.load(); }, 2500ms) ? 1 : 0;
    });
    callerReturned = true;
  });
  ASSERT_TRUE(taskGate.waitForWaiting(1));
  int before = queue.posts();
  std::thread stopper([&queue] { queue.stop(); });
  // One wake-up for each of the four workers shows that stop is under way before any gate opens.
  ASSERT_TRUE(waitUntil([&] { return queue.posts() >= before + 4; }));
  // Lets the three idle workers end while the fourth still runs the caller's task, so the end of
  // some workers must not be taken for the end of all.
  held.open();
  taskGate.open();
  caller.join();
  stopper.join();
  EXPECT_EQ(returnedWhileTaskRan.load(), 0) << "the caller returned while its task still ran";
  EXPECT_TRUE(result);
}

TEST(ConcurrentDispatchQueue, StopFromAWorkerDoesNotWaitForThatWorker) {
  auto queue = std::make_shared<__KVRConcurrentDispatchQueue>("TestQueue", 2);
  LogCapture capture;
  std::atomic<bool> callerFinished{false};
  queue->dispatchAsync([&] {
    // Waiting for the worker that runs this task would never end, so stop must leave it out, log
    // that and return.
    queue->stop();
    callerFinished = true;
  });
  EXPECT_TRUE(waitUntil([&] { return callerFinished.load(); }));
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Queue (TestQueue) is stopped from the same thread."));
  EXPECT_FALSE(queue->dispatchSync([] {}));
}

// ---- global queue ----

TEST(GlobalDispatchQueue, RunsTasksInOrderOnOneThreadOfItsOwn) {
  RanLog log;
  std::mutex mutex;
  std::vector<std::thread::id> threads;
  std::atomic<int> done{0};
  for (int id = 0; id < 20; ++id) {
    KVR::dispatchOnGlobalQueue([&, id] {
      log.task(id)();
      {
        std::lock_guard<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
      }
      // Raised last, so a count of 20 means that both records are complete and can be read. The
      // tasks use the test's locals by reference, which also makes this wait necessary.
      ++done;
    });
  }
  ASSERT_TRUE(waitUntil([&] { return done.load() == 20; }));
  std::vector<int> expected(20);
  for (int id = 0; id < 20; ++id) expected[id] = id;
  EXPECT_EQ(log.ids(), expected);
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  // Equal to the first thread all 20 times, so the queue ran them on a single thread.
  EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 20);
}

// ---- timer queue ----

// The schedule runs on the system clock and the test measures on the steady clock; they need not agree
// to the microsecond.
constexpr auto kClockSlack = 2ms;

// Whole microseconds, so that a failed comparison prints a readable number.
template <typename Duration>
long long micros(Duration duration) {
  return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
}

// Records the steady-clock time at which each tick began; the tick may also do some work.
class TickLog {
 public:
  std::function<void()> tick(std::function<void()> work = [] {}) {
    return [this, work] {
      {
        // The start is noted before the work, so a slow tick is recorded with the time it began.
        // The lock is released before the work runs, so tests can read the log during a long tick.
        std::lock_guard<std::mutex> lock(_mutex);
        _starts.push_back(std::chrono::steady_clock::now());
      }
      work();
    };
  }
  std::vector<std::chrono::steady_clock::time_point> starts() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _starts;
  }
  size_t count() const { return starts().size(); }
  bool waitForTicks(size_t n) const {
    return waitUntil([&] { return count() >= n; });
  }
  // The first tick that began after the given moment.
  std::chrono::steady_clock::time_point firstAfter(std::chrono::steady_clock::time_point moment) const {
    // Stays at the clock's epoch if no tick comes in time, which makes the caller's lower bound
    // fail instead of pass by chance.
    std::chrono::steady_clock::time_point found{};
    waitUntil([&] {
      for (auto start : starts()) {
        if (start > moment) {
          found = start;
          return true;
        }
      }
      return false;
    });
    return found;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::chrono::steady_clock::time_point> _starts;
};

TEST(TimerDispatchQueue, FollowingTickSkipsMissedPeriodsWithoutCatchingUp) {
  using __KVRTime::Duration;
  using __KVRTime::fromMicroseconds;
  struct Case {
    int64_t scheduled, period, now, expected;
  };
  // Times are in microseconds. For 1350 the multiples after 1000 are 1100, 1200, 1300 and 1400,
  // and 1400 is the first that is not earlier than now.
  const Case cases[] = {
      {1000, 100, 900, 1100},   // early: one period on
      {1000, 100, 1100, 1100},  // exactly due: not earlier than now
      {1000, 100, 1101, 1200},  // just missed: skipped to the next multiple
      {1000, 100, 1350, 1400}, {1000, 100, 1400, 1400},
      {1000, 100, 5000, 5000},  // many periods missed: still one tick
      {1000, 0, 2000, 2000},    // no period to skip by: due at once
      {1000, -50, 2000, 2000},
  };
  for (const Case& c : cases) {
    // A static function of three values, so the rule can be checked without a running queue or any
    // waiting.
    auto next = __KVRTimerDispatchQueue::followingTick(fromMicroseconds(c.scheduled), Duration(c.period),
                                                       fromMicroseconds(c.now));
    EXPECT_EQ(__KVRTime::microseconds(next), c.expected)
        << "scheduled " << c.scheduled << " period " << c.period << " now " << c.now;
  }
}

TEST(TimerDispatchQueue, CreatedPausedTicksOnlyAfterResumeAndOnePeriodLater) {
  TickLog ticks;
  __KVRTimerDispatchQueue queue("TestQueue", 100ms, false, ticks.tick());
  EXPECT_TRUE(queue.isTimerPaused());
  // Three whole periods pass without a tick, so the timer is paused and not just late.
  EXPECT_FALSE(waitUntil([&] { return ticks.count() > 0; }, 300ms)) << "a paused timer must not tick";

  auto resumed = std::chrono::steady_clock::now();
  queue.resumeTimer();
  EXPECT_FALSE(queue.isTimerPaused());
  ASSERT_TRUE(ticks.waitForTicks(1));
  // Measured from before the resume: the first tick comes a full period later, not at once for the
  // time spent paused.
  EXPECT_GE(micros(ticks.starts().front() - resumed), micros(100ms - kClockSlack));
}

TEST(TimerDispatchQueue, PauseStopsTicksButNotTasksAndActsUnconditionally) {
  TickLog ticks;
  __KVRTimerDispatchQueue queue("TestQueue", 2ms, true, ticks.tick());
  ASSERT_TRUE(ticks.waitForTicks(3));
  queue.pauseTimer();
  // Pausing twice does not nest; the single resume at the end is enough to start the ticks again.
  queue.pauseTimer();
  EXPECT_TRUE(queue.isTimerPaused());
  ASSERT_TRUE(queue.dispatchSync([] {}));  // any tick under way has ended
  // Read behind the dispatchSync above, so a tick that was running during the pause is already in
  // the count.
  size_t ticked = ticks.count();
  EXPECT_FALSE(waitUntil([&] { return ticks.count() > ticked; }, 100ms)) << "a paused timer must not tick";
  bool ran = false;
  EXPECT_TRUE(queue.dispatchSync([&ran] { ran = true; }));
  EXPECT_TRUE(ran);

  queue.resumeTimer();
  EXPECT_TRUE(ticks.waitForTicks(ticked + 3));
}

TEST(TimerDispatchQueue, ResumeWhileTickingRestartsThePeriod) {
  TickLog ticks;
  __KVRTimerDispatchQueue queue("TestQueue", 200ms, true, ticks.tick());
  std::this_thread::sleep_for(100ms);  // halfway to the first tick
  // Two moments are taken around the call. Ticks are looked for after its return, while the
  // distance is measured from before it, so the bound holds wherever within the call the period
  // restarts. Without a restart the tick would come about 100 ms after the resume and miss the
  // bound of 200 ms.
  auto resumeCalled = std::chrono::steady_clock::now();
  queue.resumeTimer();
  auto resumeReturned = std::chrono::steady_clock::now();
  EXPECT_GE(micros(ticks.firstAfter(resumeReturned) - resumeCalled), micros(200ms - kClockSlack));
}

TEST(TimerDispatchQueue, OverdueTickRunsBeforeWaitingTasks) {
  std::mutex mutex;
  std::vector<std::string> events;
  auto note = [&](const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(event);
  };
  __KVRTimerDispatchQueue queue("TestQueue", 20ms, true, [&] { note("tick"); });
  // The first task outlasts the period, so the tick is overdue when it returns; two tasks wait behind it.
  queue.dispatchAsync([&] {
    note("slow");
    std::this_thread::sleep_for(60ms);
  });
  queue.dispatchAsync([&] { note("waiting 1"); });
  queue.dispatchAsync([&] { note("waiting 2"); });
  ASSERT_TRUE(queue.dispatchSync([] {}));
  // The checks below read events without the lock, so the worker must have ended first; more ticks
  // would also change the vector under the iterators.
  queue.stop();

  // Ticks may come before the slow task, so the check starts from the slow task and not from the
  // front.
  auto slow = std::find(events.begin(), events.end(), "slow");
  ASSERT_NE(slow, events.end());
  ASSERT_NE(slow + 1, events.end());
  // The tasks were queued before the tick fell due, yet the tick goes first once the slow task
  // returns.
  EXPECT_EQ(*(slow + 1), "tick");
  auto waiting = std::find(events.begin(), events.end(), "waiting 1");
  EXPECT_LT(slow, waiting);
}

TEST(TimerDispatchQueue, LongTickIsNotRepeatedToCatchUp) {
  TickLog ticks;
  std::atomic<bool> first{true};
  std::chrono::steady_clock::time_point firstEnded;
  __KVRTimerDispatchQueue queue("TestQueue", 20ms, true, ticks.tick([&] {
    // Just the first tick is long; exchange clears the flag and returns its old value, so later
    // ticks leave at once.
    if (!first.exchange(false)) return;
    std::this_thread::sleep_for(100ms);  // five periods
    firstEnded = std::chrono::steady_clock::now();
  }));
  ASSERT_TRUE(ticks.waitForTicks(3));
  // Ends the worker before firstEnded, which it wrote, is read here.
  queue.stop();
  // However late a tick starts, the one after the next is scheduled a full period past the first multiple
  // following the long tick; catching up would run both at once.
  auto starts = ticks.starts();
  EXPECT_GE(micros(starts[2] - firstEnded), micros(20ms - kClockSlack))
      << "missed periods must be skipped, not run back to back";
}

TEST(TimerDispatchQueue, SetTimerPeriodTakesEffectWhenItsTaskRuns) {
  TickLog ticks;
  __KVRTimerDispatchQueue queue("TestQueue", 1h, true, ticks.tick());
  auto changed = std::chrono::steady_clock::now();
  // The queue waits for a tick an hour away; the change must cut that wait short, or the test
  // would time out.
  queue.setTimerPeriod(30ms);
  ASSERT_TRUE(ticks.waitForTicks(2));
  auto starts = ticks.starts();
  EXPECT_GE(micros(starts[0] - changed), micros(30ms - kClockSlack));
  // The second tick is two new periods after the change, so the new period goes on and is not used
  // just once.
  EXPECT_GE(micros(starts[1] - changed), micros(60ms - kClockSlack));
}

TEST(TimerDispatchQueue, SetTimerPeriodIgnoresAPeriodUnderOneMicrosecond) {
  for (auto period : {0us, -5us}) {
    // Made before the queue, so that warnings logged on its behalf are captured.
    LogCapture capture;
    std::atomic<int> ticks{0};  // a count, not a record: a period of 0 would tick without end
    __KVRTimerDispatchQueue queue("TestQueue", 1h, true, [&ticks] { ++ticks; });
    queue.setTimerPeriod(period);
    EXPECT_EQ(capture.count(LogLevel::Warning, "Ignoring timer period of " + std::to_string(period.count()) +
                                                   " microseconds for queue (TestQueue), under 1 microsecond;"
                                                   " keeping the previous one"),
              1u);
    // If the bad period were taken, ticks would come at once, so 50 ms is long enough to notice.
    EXPECT_FALSE(waitUntil([&] { return ticks.load() > 0; }, 50ms)) << "the hour-long period must stay";
  }
}

// The constructor has no earlier period to keep, so it raises a bad one to the minimum, while
// setTimerPeriod ignores it.
TEST(TimerDispatchQueue, ConstructorRaisesAPeriodUnderOneMicrosecondToOne) {
  for (auto period : {0us, -5us}) {
    LogCapture capture;
    std::atomic<int> ticks{0};
    __KVRTimerDispatchQueue queue("TestQueue", period, true, [&ticks] { ++ticks; });
    EXPECT_EQ(capture.count(LogLevel::Warning, "Timer period of " + std::to_string(period.count()) +
                                                   " microseconds for queue (TestQueue) is under 1 microsecond;"
                                                   " using 1 microsecond instead"),
              1u);
    // Ticks prove that the timer runs with the raised period and was not left switched off.
    EXPECT_TRUE(waitUntil([&] { return ticks.load() >= 3; }));
    queue.stop();
  }
}

TEST(TimerDispatchQueue, SetTimerPeriodDoesNotResumeAPausedTimer) {
  TickLog ticks;
  __KVRTimerDispatchQueue queue("TestQueue", 1h, false, ticks.tick());
  queue.setTimerPeriod(1ms);
  // Runs behind the task that changes the period, so the new period of 1 ms is in force before the
  // checks. A resumed timer would then tick many times within 50 ms.
  ASSERT_TRUE(queue.dispatchSync([] {}));
  EXPECT_TRUE(queue.isTimerPaused());
  EXPECT_FALSE(waitUntil([&] { return ticks.count() > 0; }, 50ms));
}

TEST(TimerDispatchQueue, RunTickNowTicksOnTheQueueThreadEvenWhenPaused) {
  std::mutex mutex;
  std::vector<std::thread::id> tickThreads;
  __KVRTimerDispatchQueue queue("TestQueue", 1h, false, [&] {
    std::lock_guard<std::mutex> lock(mutex);
    tickThreads.push_back(std::this_thread::get_id());
  });
  queue.runTickNow();
  queue.runTickNow();
  std::thread::id queueThread;
  // Queued behind both requested ticks, so both are recorded by the time it returns and
  // tickThreads can be read without the lock.
  ASSERT_TRUE(queue.dispatchSync([&] { queueThread = std::this_thread::get_id(); }));
  EXPECT_EQ(tickThreads, (std::vector<std::thread::id>{queueThread, queueThread}));
  EXPECT_TRUE(queue.isTimerPaused());
}

TEST(TimerDispatchQueue, DispatchSyncFromTheTickRunsInline) {
  // The tick needs the queue's address, which is known just after construction, so it goes through
  // this pointer. The timer starts paused, so no tick can read the pointer while it is still null.
  std::atomic<__KVRTimerDispatchQueue*> self{nullptr};
  std::atomic<bool> innerResult{false};
  std::atomic<bool> ticked{false};
  __KVRTimerDispatchQueue queue("TestQueue", 1h, false, [&] {
    innerResult = self.load()->dispatchSync([] {});
    // Set after the inner result, so once the test sees it, that result is final.
    ticked = true;
  });
  self = &queue;
  queue.runTickNow();
  ASSERT_TRUE(waitUntil([&] { return ticked.load(); }));
  EXPECT_TRUE(innerResult);
}

TEST(TimerDispatchQueue, ThrowingTickIsLoggedAndTheTimerGoesOn) {
  LogCapture capture;
  std::atomic<int> ticks{0};
  __KVRTimerDispatchQueue queue("TestQueue", 2ms, true, [&ticks] {
    // Counted before the throw, so the count can be ahead of the log by the tick under way.
    ++ticks;
    throw std::runtime_error("tick boom");
  });
  EXPECT_TRUE(waitUntil([&] { return ticks.load() >= 3; }));
  // Lets the last counted tick finish and write its log line; without it the count of lines below
  // could still be 2.
  queue.stop();
  EXPECT_GE(capture.count(LogLevel::Error, "An exception occurred: tick boom"), 3u);
}

}  // namespace
