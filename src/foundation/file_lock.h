// __KVRFileLock: an exclusive lock on a lock file for as long as the object lives, so that one piece of
// work on a folder runs at a time among the threads of this process and among processes. The file is
// created when missing and never removed (removing it would let a waiter and a newcomer lock two files).
// An advisory flock: each object opens the file anew, so two objects in one process exclude each other
// as two processes do. Waits without bound; a lock file that cannot be opened or locked is logged and
// the work goes on unlocked, as it did before there was a lock.
#pragma once

#include <string>

class __KVRFileLock {
 public:
  explicit __KVRFileLock(const std::string& path);
  ~__KVRFileLock();
  __KVRFileLock(const __KVRFileLock&) = delete;
  __KVRFileLock& operator=(const __KVRFileLock&) = delete;

 private:
  int _descriptor;
};
