#include "foundation/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/log.h"

__KVRFileLock::__KVRFileLock(const std::string& path)
    : _descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664)) {
  int locked = -1;
  if (_descriptor >= 0) {
    do {
      locked = flock(_descriptor, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
  }
  if (locked == 0) return;
  KVR_LOG_WARNING("Failed to lock %s, going on without the lock", path.c_str());
  if (_descriptor >= 0) close(_descriptor);
  _descriptor = -1;
}

__KVRFileLock::~__KVRFileLock() {
  // Closing the only descriptor of the open file releases the lock.
  if (_descriptor >= 0) close(_descriptor);
}
