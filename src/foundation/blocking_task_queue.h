// The task list of a dispatch queue: a first-in first-out list of tasks with its own mutex and a
// condition variable on which the queue's worker threads wait. Owned by one queue (and, through the
// queue's shared state, by its workers); push and pop may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class __KVRBlockingTaskQueue {
 public:
  using Task = std::function<void()>;

  __KVRBlockingTaskQueue() = default;
  // Tasks still in the list are destroyed without running.
  ~__KVRBlockingTaskQueue() = default;
  __KVRBlockingTaskQueue(const __KVRBlockingTaskQueue&) = delete;
  __KVRBlockingTaskQueue& operator=(const __KVRBlockingTaskQueue&) = delete;

  // Appends at the back and wakes one waiting worker.
  void push(const Task& task);
  void push(Task&& task);

  // Waits while the list is empty, then moves the front task out.
  Task pop();

  // Like pop, but gives up at the deadline: false (and task untouched) when the list is still empty then.
  bool popUntil(std::chrono::steady_clock::time_point deadline, Task& task);

 private:
  Task takeFront();

  std::mutex _mutex;
  std::condition_variable _available;
  std::deque<Task> _tasks;
};
