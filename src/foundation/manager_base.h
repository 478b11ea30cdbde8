// The common shape of the managers: a manager M advertises to listeners of interface L, can hand out
// shared pointers to itself (it is always made with std::make_shared) and owns the queue on which its
// work runs. Its owner, the core object, calls stopQueue() before releasing it.
//
// __KVRManagerBase owns a serial queue; __KVRPeriodicManagerBase owns a timer queue, created paused,
// whose tick runs periodicTask() on that queue's thread, between the manager's other tasks.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "foundation/advertiser.h"
#include "foundation/dispatch_queue.h"

template <typename M, typename L>
class __KVRManagerBase : public std::enable_shared_from_this<M>, public __KVRAdvertiser<L> {
 public:
  // The queue is named after the manager: name followed by "Queue".
  explicit __KVRManagerBase(const std::string& name)
      : _queue(std::make_shared<__KVRSerialDispatchQueue>(name + "Queue")) {}
  ~__KVRManagerBase() override = default;

  // Stops the queue for good; a manager that owns further queues stops them after this one.
  virtual void stopQueue() { _queue->stop(); }

 protected:
  // Created with the manager and never replaced; the manager passes it to addListener of the components
  // it listens to, so that their callbacks run here.
  const std::shared_ptr<__KVRSerialDispatchQueue> _queue;
};

template <typename M, typename L>
class __KVRPeriodicManagerBase : public std::enable_shared_from_this<M>, public __KVRAdvertiser<L> {
 public:
  // The timer starts paused with the given period; the derived manager resumes, pauses and re-times it.
  // The tick holds a plain pointer to this manager, which therefore must not be destroyed while its
  // queue still runs.
  __KVRPeriodicManagerBase(const std::string& name, std::chrono::microseconds period)
      : _queue(std::make_shared<__KVRTimerDispatchQueue>(name + "Queue", period, false,
                                                         [this] { periodicTask(); })) {}
  ~__KVRPeriodicManagerBase() override = default;

  virtual void stopQueue() { _queue->stop(); }

  // Runs on the timer queue's thread at each tick while the timer is resumed.
  virtual void periodicTask() = 0;

 protected:
  const std::shared_ptr<__KVRTimerDispatchQueue> _queue;
};
