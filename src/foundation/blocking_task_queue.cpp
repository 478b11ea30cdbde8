#include "foundation/blocking_task_queue.h"

#include <utility>

void __KVRBlockingTaskQueue::push(const Task& task) {
  std::lock_guard<std::mutex> lock(_mutex);
  _tasks.push_back(task);
  _available.notify_one();
}

void __KVRBlockingTaskQueue::push(Task&& task) {
  std::lock_guard<std::mutex> lock(_mutex);
  _tasks.push_back(std::move(task));
  _available.notify_one();
}

__KVRBlockingTaskQueue::Task __KVRBlockingTaskQueue::pop() {
  std::unique_lock<std::mutex> lock(_mutex);
  _available.wait(lock, [this] { return !_tasks.empty(); });
  return takeFront();
}

bool __KVRBlockingTaskQueue::popUntil(std::chrono::steady_clock::time_point deadline, Task& task) {
  std::unique_lock<std::mutex> lock(_mutex);
  if (!_available.wait_until(lock, deadline, [this] { return !_tasks.empty(); })) return false;
  task = takeFront();
  return true;
}

// Called with _mutex held and the list not empty.
__KVRBlockingTaskQueue::Task __KVRBlockingTaskQueue::takeFront() {
  Task task = std::move(_tasks.front());
  _tasks.pop_front();
  return task;
}
