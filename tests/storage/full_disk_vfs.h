// A full disk for SQLite tests: the test program lays a VFS over SQLite's default one before anything
// opens a database (so the codec VFS lies over it too), and while the disk is marked full every write
// through it fails with SQLITE_FULL. Otherwise it passes everything through unchanged.
#pragma once

namespace KVR::test {

void setDiskFull(bool full);

}  // namespace KVR::test
