// Dispatch queues: every thread of the library is a worker of one of them. A queue runs the tasks
// posted to it on its own thread or threads, first in first out; exceptions thrown by tasks are
// logged and never leave a worker. Queues are owned through std::shared_ptr by the component that
// created them; advertisers hold listeners' queues weakly. Every operation may be called from any thread.
//
// Stopping: a worker ends when it takes the wake-up task that stop posts, so every task queued before
// the stop still runs and a task posted after stop returned never runs (it is kept and destroyed with
// the queue). A queue stopped from its own thread ends right after the task that called stop.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/time.h"

// State shared by a queue and its workers (flags and task list), so that a worker detached by a stop
// from its own thread never touches a queue object that its last task may have destroyed.
struct __KVRDispatchQueueState;
struct __KVRTimerDispatchQueueState;

// The common interface of the three queues.
class __KVRDispatchQueue {
 public:
  virtual ~__KVRDispatchQueue() = default;

  // Stops the workers; a second call does nothing. There is no restart.
  virtual void stop() = 0;

  // Appends the task and wakes a worker; a stopped queue accepts the task and never runs it.
  virtual void dispatchAsync(const std::function<void()>& task) = 0;
  virtual void dispatchAsync(std::function<void()>&& task) = 0;

  // Runs the task on the queue and waits for it. True when it has run to its end; false when the queue
  // is stopping or stopped (the task does not run) or when the task threw (the worker logs it). A task
  // that has begun is always waited for to its end.
  virtual bool dispatchSync(const std::function<void()>& task) = 0;
};

// One worker thread: each manager's own queue, the core object's queue and the global queue.
class __KVRSerialDispatchQueue : public __KVRDispatchQueue {
 public:
  // Starts the worker at once; the name appears in log messages only.
  explicit __KVRSerialDispatchQueue(const std::string& name);
  ~__KVRSerialDispatchQueue() override;
  __KVRSerialDispatchQueue(const __KVRSerialDispatchQueue&) = delete;
  __KVRSerialDispatchQueue& operator=(const __KVRSerialDispatchQueue&) = delete;

  void stop() override;
  void dispatchAsync(const std::function<void()>& task) override;
  void dispatchAsync(std::function<void()>&& task) override;
  // Called from the queue's own thread, runs the task inline (unguarded: an exception reaches the caller).
  bool dispatchSync(const std::function<void()>& task) override;
  // Whether the caller runs on the queue's own thread.
  bool isCurrent() const;

 private:
  std::shared_ptr<__KVRDispatchQueueState> _state;
  std::thread _thread;
  std::mutex _stopMutex;
};

// Several worker threads sharing one task list, so tasks may run at the same time (parallel HTTP calls).
class __KVRConcurrentDispatchQueue : public __KVRDispatchQueue {
 public:
  // threadCount must be at least 1; exactly 1 works but logs that a serial queue fits better.
  __KVRConcurrentDispatchQueue(const std::string& name, size_t threadCount);
  ~__KVRConcurrentDispatchQueue() override;
  __KVRConcurrentDispatchQueue(const __KVRConcurrentDispatchQueue&) = delete;
  __KVRConcurrentDispatchQueue& operator=(const __KVRConcurrentDispatchQueue&) = delete;

  // Meant for threads that are not its workers; a worker that calls it is not waited for.
  void stop() override;
  void dispatchAsync(const std::function<void()>& task) override;
  void dispatchAsync(std::function<void()>&& task) override;
  // Never inline: a call from a worker is queued and occupies that worker while another runs the task.
  bool dispatchSync(const std::function<void()>& task) override;

 private:
  std::shared_ptr<__KVRDispatchQueueState> _state;
  std::vector<std::thread> _threads;
  std::mutex _stopMutex;
};

// One worker thread that also calls a tick function once per period while the timer is not paused:
// the periodic managers, the engines, the coordinators and the geofence checker. Ticks and tasks never
// overlap. The schedule follows the system clock (not the replaceable clock of __KVRTime::now());
// waits run on the steady clock.
class __KVRTimerDispatchQueue : public __KVRDispatchQueue {
 public:
  // The first tick is due one period after construction; running false creates the timer paused.
  // A period under 1 microsecond is raised to 1 microsecond, with a warning.
  __KVRTimerDispatchQueue(const std::string& name, __KVRTime::Duration period, bool running,
                          const std::function<void()>& tick);
  ~__KVRTimerDispatchQueue() override;
  __KVRTimerDispatchQueue(const __KVRTimerDispatchQueue&) = delete;
  __KVRTimerDispatchQueue& operator=(const __KVRTimerDispatchQueue&) = delete;

  void stop() override;
  void dispatchAsync(const std::function<void()>& task) override;
  void dispatchAsync(std::function<void()>&& task) override;
  // Called from the queue's own thread (a task or the tick), runs the task inline, unguarded.
  bool dispatchSync(const std::function<void()>& task) override;

  // Posted: when its task runs, stores the period and schedules the next tick one new period later.
  // A period under 1 microsecond is ignored, with a warning; the previous one stays.
  void setTimerPeriod(std::chrono::microseconds period);
  // Marks the timer paused at once and wakes the worker; tasks still run, ticks do not.
  void pauseTimer();
  // Synchronous: schedules the next tick one full period from now and clears the paused mark.
  void resumeTimer();
  bool isTimerPaused() const;

  // For tests: posts one run of the tick function as an ordinary task, paused or not.
  void runTickNow();

  // The schedule after a tick that was due at `scheduled`: one period later, skipping every period that
  // already lies before `now`; a late tick is never repeated to catch up.
  static __KVRTime::TimePoint followingTick(__KVRTime::TimePoint scheduled, __KVRTime::Duration period,
                                            __KVRTime::TimePoint now);

 private:
  std::shared_ptr<__KVRTimerDispatchQueueState> _state;
  std::thread _thread;
  std::mutex _stopMutex;
};

namespace KVR {

// Posts the task to the process-wide serial queue "KVRGlobalDispatchQueue", which delivers the listener
// callbacks that have no queue of their own. The queue is made by the first call and never stopped:
// at exit its thread ends with the process, and tasks still queued then never run.
void dispatchOnGlobalQueue(std::function<void()> task);

}  // namespace KVR
