// KVR::limitDatabaseDirectory: keeps the files directory within its limits before the database is
// opened, by deleting the oldest database files. A database goes together with its "-wal", "-shm" and
// "-journal": they form one group, aged by its newest member and deleted together, so that a companion
// is never deleted alone. A free function of the directory; called while no database of it is open.
#pragma once

#include <cstdint>
#include <string>

namespace KVR {

// Deletes the oldest groups while the directory holds more than maxFiles database files (names with
// "kavlor-data" that end in ".sqlite3", "-wal" or "-shm") or more than maxBytes in them.
void limitDatabaseDirectory(const std::string& directory, int64_t maxBytes, int maxFiles);

}  // namespace KVR
