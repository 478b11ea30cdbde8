#include "foundation/dispatch_queue.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <utility>

#include "foundation/blocking_task_queue.h"
#include "foundation/log.h"

struct __KVRDispatchQueueState {
  explicit __KVRDispatchQueueState(const std::string& name) : _name(name) {}

  const std::string _name;
  std::atomic<bool> _stopping{false};  // set by stop before it posts the wake-up task
  std::atomic<bool> _stopped{false};   // set once the workers are joined (or detached)
  __KVRBlockingTaskQueue _tasks;
};

struct __KVRTimerDispatchQueueState : __KVRDispatchQueueState {
  // period is usable (at least kShortestTimerPeriod).
  __KVRTimerDispatchQueueState(const std::string& name, __KVRTime::Duration period, bool running,
                               const std::function<void()>& tick)
      : __KVRDispatchQueueState(name),
        _paused(!running),
        _period(period),
        _nextTick(__KVRTime::systemNow() + period),
        _tick(tick) {}

  std::atomic<bool> _paused;
  // Written only on the worker thread (by the worker and the tasks of setTimerPeriod and resumeTimer).
  __KVRTime::Duration _period;
  __KVRTime::TimePoint _nextTick;
  const std::function<void()> _tick;
};

namespace {

using Task = std::function<void()>;
using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kSyncWaitSlice{1};

// Below this the schedule of the timer cannot move on: a period of 0 would tick without end.
constexpr __KVRTime::Duration kShortestTimerPeriod{1};

bool isUsableTimerPeriod(__KVRTime::Duration period) { return period >= kShortestTimerPeriod; }

long long countOf(__KVRTime::Duration period) { return static_cast<long long>(period.count()); }

// The constructor has no previous period to keep, so it raises one that is too short.
__KVRTime::Duration constructionPeriod(const std::string& name, __KVRTime::Duration period) {
  if (isUsableTimerPeriod(period)) return period;
  KVR_LOG_WARNING("Timer period of %lld microseconds for queue (%s) is under 1 microsecond; using 1 "
                  "microsecond instead",
                  countOf(period), name.c_str());
  return kShortestTimerPeriod;
}

// Which queue the current thread works for, and whether it must end after its current task.
struct WorkerContext {
  const __KVRDispatchQueueState* _queue;
  bool _ends;
};

thread_local WorkerContext* currentWorker = nullptr;

// Marks the current thread as a worker of one queue for the lifetime of its loop.
class WorkerScope {
 public:
  explicit WorkerScope(const __KVRDispatchQueueState& queue) : _context{&queue, false} {
    currentWorker = &_context;
  }
  ~WorkerScope() { currentWorker = nullptr; }
  WorkerScope(const WorkerScope&) = delete;
  WorkerScope& operator=(const WorkerScope&) = delete;

  bool ends() const { return _context._ends; }

 private:
  WorkerContext _context;
};

bool isWorkerOf(const __KVRDispatchQueueState& queue) {
  return currentWorker != nullptr && currentWorker->_queue == &queue;
}

void endCurrentWorker() {
  if (currentWorker != nullptr) currentWorker->_ends = true;
}

// The wake-up task of stop: the worker that takes it ends, after everything queued before it.
void wakeUpTask() { endCurrentWorker(); }

void runGuarded(const Task& task) {
  try {
    task();
  } catch (const std::exception& exception) {
    KVR_LOG_ERROR("An exception occurred: %s", exception.what());
  } catch (...) {
    KVR_LOG_ERROR("An unknown exception occurred");
  }
}

// The task is destroyed on return, whether it threw or not.
void runAndDestroy(Task task) { runGuarded(task); }

// The loop of each worker of a serial or concurrent queue.
void runWorker(std::shared_ptr<__KVRDispatchQueueState> state) {
  WorkerScope scope(*state);
  while (!scope.ends()) runAndDestroy(state->_tasks.pop());
}

// One pass of the timer worker: a task, or the tick when it is due. While the queue is stopping no
// tick runs, so that the worker always reaches the wake-up task.
void runTimerPass(__KVRTimerDispatchQueueState& state) {
  if (state._paused.load() || state._stopping.load()) {
    runAndDestroy(state._tasks.pop());
    return;
  }
  __KVRTime::Duration remaining = state._nextTick - __KVRTime::systemNow();
  Task task;
  if (remaining >= __KVRTime::Duration(1) && state._tasks.popUntil(SteadyClock::now() + remaining, task)) {
    runAndDestroy(std::move(task));
    return;
  }
  runGuarded(state._tick);
  state._nextTick =
      __KVRTimerDispatchQueue::followingTick(state._nextTick, state._period, __KVRTime::systemNow());
}

void runTimerWorker(std::shared_ptr<__KVRTimerDispatchQueueState> state) {
  WorkerScope scope(*state);
  while (!scope.ends()) runTimerPass(*state);
}

// The rendezvous of one dispatchSync call. Shared by the caller and the posted wrapper, because a
// caller that gives up on a stopped queue may return before the wrapper is destroyed.
struct SyncCall {
  void begin() {
    std::lock_guard<std::mutex> lock(_mutex);
    _begun = true;
  }

  void finish(bool ranToEnd) {
    std::lock_guard<std::mutex> lock(_mutex);
    _done = true;
    _ranToEnd = ranToEnd;
    _finished.notify_all();
  }

  std::mutex _mutex;
  std::condition_variable _finished;
  bool _begun = false;
  bool _done = false;
  bool _ranToEnd = false;
};

// Begins the call when the wrapper starts, and finishes it when the wrapper ends, also when the task
// throws (the worker then logs it).
class SyncCallFinisher {
 public:
  explicit SyncCallFinisher(SyncCall& call) : _call(call) { _call.begin(); }
  ~SyncCallFinisher() { _call.finish(_ranToEnd); }
  SyncCallFinisher(const SyncCallFinisher&) = delete;
  SyncCallFinisher& operator=(const SyncCallFinisher&) = delete;

  void ranToEnd() { _ranToEnd = true; }

 private:
  SyncCall& _call;
  bool _ranToEnd = false;
};

// Posts the task and waits for it in slices on the steady clock; after each slice without an answer
// the queue's stopped flag decides whether to wait on. A task that has begun is waited for to its end,
// even on a stopped queue: it may still write into the caller's frame. One that has not begun by then
// never will, since no worker of a stopped queue takes another task.
bool postAndWait(__KVRDispatchQueue& queue, const __KVRDispatchQueueState& state, const Task& task,
                 KVR::LogLevel giveUpLevel, const char* giveUpMessage) {
  if (state._stopping.load() || state._stopped.load()) return false;
  auto call = std::make_shared<SyncCall>();
  queue.dispatchAsync([call, task] {
    SyncCallFinisher finisher(*call);
    task();
    finisher.ranToEnd();
  });
  std::unique_lock<std::mutex> lock(call->_mutex);
  while (!call->_finished.wait_until(lock, SteadyClock::now() + kSyncWaitSlice,
                                     [&call] { return call->_done; })) {
    if (state._stopped.load() && !call->_begun) {
      KVR_LOG(giveUpLevel, "%s", giveUpMessage);
      return false;
    }
  }
  return call->_ranToEnd;
}

// The dispatchSync of the serial and timer queues.
bool dispatchSyncOnSingleWorker(__KVRDispatchQueue& queue, const __KVRDispatchQueueState& state,
                                const Task& task) {
  if (isWorkerOf(state)) {
    task();
    return true;
  }
  return postAndWait(queue, state, task, KVR::LogLevel::Warning,
                     "dispatchSync timed out, underlying thread is stopped");
}

// A stopper on another thread may hold the stop mutex while it joins this very worker; a worker that
// waited for the mutex would deadlock, so it only tries, and leaves the stop to that stopper.
std::unique_lock<std::mutex> lockForStop(std::mutex& stopMutex, bool fromWorker) {
  if (fromWorker) return std::unique_lock<std::mutex>(stopMutex, std::try_to_lock);
  return std::unique_lock<std::mutex>(stopMutex);
}

void logStopFromOwnThread(const __KVRDispatchQueueState& state) {
  KVR_LOG_ERROR("Queue (%s) is stopped from the same thread. Join will cause a deadlock!",
                state._name.c_str());
}

void postWakeUp(__KVRDispatchQueue& queue) {
  try {
    queue.dispatchAsync(Task(wakeUpTask));
  } catch (const std::exception& exception) {
    KVR_LOG_ERROR("An exception occurred: %s", exception.what());
  }
}

// Ends one worker thread: joins it, or, on the worker itself, lets it end after the current task.
void releaseWorker(std::thread& thread) {
  if (thread.get_id() == std::this_thread::get_id()) {
    endCurrentWorker();
    thread.detach();
  } else if (thread.joinable()) {
    thread.join();
  }
}

// The stop of the serial and timer queues.
void stopSingleWorker(__KVRDispatchQueue& queue, __KVRDispatchQueueState& state, std::thread& thread,
                      std::mutex& stopMutex) {
  const bool fromWorker = isWorkerOf(state);
  std::unique_lock<std::mutex> lock = lockForStop(stopMutex, fromWorker);
  if (!lock.owns_lock() || state._stopped.load()) return;
  if (fromWorker) logStopFromOwnThread(state);
  state._stopping.exchange(true);
  postWakeUp(queue);
  releaseWorker(thread);
  state._stopped.exchange(true);
}

}  // namespace

// ---- __KVRSerialDispatchQueue ----

__KVRSerialDispatchQueue::__KVRSerialDispatchQueue(const std::string& name)
    : _state(std::make_shared<__KVRDispatchQueueState>(name)), _thread(runWorker, _state) {}

__KVRSerialDispatchQueue::~__KVRSerialDispatchQueue() { stop(); }

void __KVRSerialDispatchQueue::stop() { stopSingleWorker(*this, *_state, _thread, _stopMutex); }

void __KVRSerialDispatchQueue::dispatchAsync(const std::function<void()>& task) { _state->_tasks.push(task); }

void __KVRSerialDispatchQueue::dispatchAsync(std::function<void()>&& task) {
  _state->_tasks.push(std::move(task));
}

bool __KVRSerialDispatchQueue::dispatchSync(const std::function<void()>& task) {
  return dispatchSyncOnSingleWorker(*this, *_state, task);
}

bool __KVRSerialDispatchQueue::isCurrent() const { return isWorkerOf(*_state); }

// ---- __KVRConcurrentDispatchQueue ----

__KVRConcurrentDispatchQueue::__KVRConcurrentDispatchQueue(const std::string& name, size_t threadCount)
    : _state(std::make_shared<__KVRDispatchQueueState>(name)) {
  if (threadCount == 1) {
    KVR_LOG_ERROR("Creating ConcurrentDispatchQueue with single thread, better to use SerialDispatchQueue!");
  }
  _threads.reserve(threadCount);
  try {
    for (size_t i = 0; i < threadCount; ++i) _threads.emplace_back(runWorker, _state);
  } catch (...) {
    // Joinable threads must not outlive the vector; end the ones already started, then report the failure.
    stop();
    throw;
  }
}

__KVRConcurrentDispatchQueue::~__KVRConcurrentDispatchQueue() { stop(); }

void __KVRConcurrentDispatchQueue::stop() {
  const bool fromWorker = isWorkerOf(*_state);
  std::unique_lock<std::mutex> lock = lockForStop(_stopMutex, fromWorker);
  if (!lock.owns_lock() || _state->_stopped.load()) return;
  if (fromWorker) logStopFromOwnThread(*_state);
  _state->_stopping.exchange(true);
  for (size_t i = 0; i < _threads.size(); ++i) postWakeUp(*this);
  // Stopped only once every worker has ended: until then one of them may still run a dispatchSync task.
  for (std::thread& thread : _threads) releaseWorker(thread);
  _state->_stopped.exchange(true);
}

void __KVRConcurrentDispatchQueue::dispatchAsync(const std::function<void()>& task) {
  _state->_tasks.push(task);
}

void __KVRConcurrentDispatchQueue::dispatchAsync(std::function<void()>&& task) {
  _state->_tasks.push(std::move(task));
}

bool __KVRConcurrentDispatchQueue::dispatchSync(const std::function<void()>& task) {
  return postAndWait(*this, *_state, task, KVR::LogLevel::Error,
                     "dispatchSync timed out, underlying threads are stopped");
}

// ---- __KVRTimerDispatchQueue ----

__KVRTimerDispatchQueue::__KVRTimerDispatchQueue(const std::string& name, __KVRTime::Duration period,
                                                 bool running, const std::function<void()>& tick)
    : _state(std::make_shared<__KVRTimerDispatchQueueState>(name, constructionPeriod(name, period), running,
                                                            tick)),
      _thread(runTimerWorker, _state) {}

__KVRTimerDispatchQueue::~__KVRTimerDispatchQueue() { stop(); }

void __KVRTimerDispatchQueue::stop() { stopSingleWorker(*this, *_state, _thread, _stopMutex); }

void __KVRTimerDispatchQueue::dispatchAsync(const std::function<void()>& task) { _state->_tasks.push(task); }

void __KVRTimerDispatchQueue::dispatchAsync(std::function<void()>&& task) {
  _state->_tasks.push(std::move(task));
}

bool __KVRTimerDispatchQueue::dispatchSync(const std::function<void()>& task) {
  return dispatchSyncOnSingleWorker(*this, *_state, task);
}

// The tasks below touch the state through a plain pointer: they run only on the worker, which owns
// the state, and a task that never runs is destroyed with it.
void __KVRTimerDispatchQueue::setTimerPeriod(std::chrono::microseconds period) {
  if (!isUsableTimerPeriod(period)) {
    KVR_LOG_WARNING("Ignoring timer period of %lld microseconds for queue (%s), under 1 microsecond; keeping "
                    "the previous one",
                    countOf(period), _state->_name.c_str());
    return;
  }
  __KVRTimerDispatchQueueState* state = _state.get();
  dispatchAsync([state, period] {
    state->_period = period;
    state->_nextTick = __KVRTime::systemNow() + state->_period;
  });
}

void __KVRTimerDispatchQueue::pauseTimer() {
  _state->_paused.exchange(true);
  dispatchAsync([] {});
}

void __KVRTimerDispatchQueue::resumeTimer() {
  __KVRTimerDispatchQueueState* state = _state.get();
  dispatchSync([state] {
    state->_nextTick = __KVRTime::systemNow() + state->_period;
    state->_paused.exchange(false);
  });
}

bool __KVRTimerDispatchQueue::isTimerPaused() const { return _state->_paused.load(); }

void __KVRTimerDispatchQueue::runTickNow() {
  __KVRTimerDispatchQueueState* state = _state.get();
  dispatchAsync([state] { state->_tick(); });
}

__KVRTime::TimePoint __KVRTimerDispatchQueue::followingTick(__KVRTime::TimePoint scheduled,
                                                            __KVRTime::Duration period,
                                                            __KVRTime::TimePoint now) {
  __KVRTime::TimePoint next = scheduled + period;
  if (next >= now) return next;
  // Without a positive period there is nothing to skip by: the next tick is due at once.
  if (period <= __KVRTime::Duration::zero()) return now;
  // The smallest whole number of further periods that brings the schedule to now or later.
  int64_t skipped = (now - next + period - __KVRTime::Duration(1)) / period;
  return next + skipped * period;
}

// ---- global queue ----

namespace KVR {

void dispatchOnGlobalQueue(std::function<void()> task) {
  // Never destroyed, so never joined at exit: its worker may be inside the exiting Java virtual machine
  // (a listener callback), which never returns it. The process ends the thread with itself.
  static __KVRSerialDispatchQueue* const globalQueue = new __KVRSerialDispatchQueue("KVRGlobalDispatchQueue");
  globalQueue->dispatchAsync(std::move(task));
}

}  // namespace KVR
