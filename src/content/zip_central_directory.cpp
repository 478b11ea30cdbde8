/*
 * Locates the directory by scanning the file's tail for the end record, switching to the 64-bit
 * record where a field asks for it, then walks the directory one record at a time and collects the
 * indices of names holding a zero byte. Each read seeks to an absolute offset, except the name,
 * which follows straight on from its record. The file closes on every return path through its
 * unique_ptr.
 */
#include "content/zip_central_directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr size_t kEndRecordBytes = 22;
constexpr size_t kMaxCommentBytes = 65535;
constexpr size_t kLocatorBytes = 20;
constexpr size_t kEnd64RecordBytes = 56;
constexpr size_t kRecordBytes = 46;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Reads low byte first: the bytes 34 12 (hex) with count 2 give 0x12, then 0x1234. A count above 8
// would shift the high bytes out.
uint64_t little(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

bool readAt(FILE* file, uint64_t offset, unsigned char* out, size_t size) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, size, file) == size;
}

struct Directory {
  uint64_t count = 0;
  uint64_t size = 0;
  uint64_t offset = 0;
  uint64_t endRecordAt = 0;  // where the (64-bit) end record starts; the directory lies before it
};

// The end of central directory record, searched from the file's end, and the 64-bit one it points to.
bool findDirectory(FILE* file, Directory& directory) {
  if (fseeko(file, 0, SEEK_END) != 0) return false;
  const off_t fileSize = ftello(file);
  if (fileSize < static_cast<off_t>(kEndRecordBytes)) return false;
  // The archive comment follows the end record and its length has 16 bits, so the record starts
  // within the last 22 + 65535 bytes. A shorter file is read whole.
  const uint64_t tail = std::min<uint64_t>(static_cast<uint64_t>(fileSize), kEndRecordBytes + kMaxCommentBytes);
  std::string bytes(tail, '\0');
  const uint64_t tailStart = static_cast<uint64_t>(fileSize) - tail;
  auto* data = reinterpret_cast<unsigned char*>(&bytes[0]);
  if (!readAt(file, tailStart, data, tail)) return false;
  // Starts one past the last possible position because the test decrements before the body runs. A
  // tail of 100 bytes is tried from 78 down to 0, without the unsigned counter wrapping inside the
  // body.
  for (uint64_t at = tail - kEndRecordBytes + 1; at-- > 0;) {
    if (std::memcmp(data + at, "PK\x05\x06", 4) != 0) continue;
    directory.count = little(data + at + 10, 2);
    directory.size = little(data + at + 12, 4);
    directory.offset = little(data + at + 16, 4);
    directory.endRecordAt = tailStart + at;
    // An all-ones field says that the real value stands in the 64-bit record. Without a locator
    // just before the end record the values are taken as they are, since 65535 can also be a true
    // count.
    const bool wide = directory.count == 0xffff || directory.size == 0xffffffff || directory.offset == 0xffffffff;
    if (!wide || directory.endRecordAt < kLocatorBytes) return true;
    unsigned char locator[kLocatorBytes];
    unsigned char end64[kEnd64RecordBytes];
    if (!readAt(file, directory.endRecordAt - kLocatorBytes, locator, kLocatorBytes) ||
        std::memcmp(locator, "PK\x06\x07", 4) != 0) {
      return true;
    }
    const uint64_t end64At = little(locator + 8, 8);
    if (!readAt(file, end64At, end64, kEnd64RecordBytes) || std::memcmp(end64, "PK\x06\x06", 4) != 0) return false;
    directory.count = little(end64 + 32, 8);
    directory.size = little(end64 + 40, 8);
    directory.offset = little(end64 + 48, 8);
    directory.endRecordAt = end64At;
    return true;
  }
  return false;
}

bool isRecordAt(FILE* file, uint64_t offset) {
  unsigned char signature[4];
  return readAt(file, offset, signature, 4) && std::memcmp(signature, "PK\x01\x02", 4) == 0;
}

}  // namespace

namespace KVR::zipCentralDirectory {

bool entriesWithNulInName(const std::string& archivePath, uint64_t maxEntries, uint64_t& entries,
                          std::set<int>& indices) {
  File file(std::fopen(archivePath.c_str(), "rbe"), &std::fclose);
  if (!file) return false;
  Directory directory;
  if (!findDirectory(file.get(), directory) || directory.count > maxEntries) return false;
  // Set before the walk, so a false return further down can leave entries and some indices filled;
  // callers should use them only after true.
  entries = directory.count;
  if (directory.count == 0) return true;
  // An archive with bytes before it (a self-extracting stub) states offsets from its own start.
  uint64_t at = directory.offset;
  if (!isRecordAt(file.get(), at)) {
    if (directory.endRecordAt < directory.size) return false;
    // The directory ends where the end record starts. With a 1000-byte stub, a stated offset of
    // 5000, a size of 300 and the end record at 6300, the directory is found at 6000.
    at = directory.endRecordAt - directory.size;
    if (!isRecordAt(file.get(), at)) return false;
  }
  std::string name;
  for (uint64_t index = 0; index < directory.count; ++index) {
    unsigned char record[kRecordBytes];
    if (!readAt(file.get(), at, record, kRecordBytes) || std::memcmp(record, "PK\x01\x02", 4) != 0) return false;
    const size_t nameLength = static_cast<size_t>(little(record + 28, 2));
    name.resize(nameLength);
    if (nameLength > 0 && std::fread(&name[0], 1, nameLength, file.get()) != nameLength) return false;
    if (name.find('\0') != std::string::npos) indices.insert(static_cast<int>(index));
    // The extra field and the record's comment follow the name and are skipped by their lengths: a
    // 5-byte name with neither moves on by 51 bytes.
    at += kRecordBytes + nameLength + little(record + 30, 2) + little(record + 32, 2);
  }
  return true;
}

}  // namespace KVR::zipCentralDirectory
