// __KVRCodecFile: one file that SQLite opened through the codec VFS, laid over the file of the default
// VFS. It knows the layout of its kind of file and passes every page through the database's page codec:
// the main database file is pages, the WAL is a plain header and plain frame headers around page data,
// the rollback journal is a plain header and records of page number, page and checksum. Temporary
// files, which no key can reach, are encrypted under a random key of their own instead. Owned by the
// VFS's file object; used only inside SQLite calls on the one connection that opened it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/page_codec.h"

struct sqlite3_file;

namespace Botan {
class StreamCipher;
}

class __KVRCodecFile {
 public:
  enum class Kind { MainDatabase, Wal, MainJournal, Temporary, Plain };

  // `real` is the opened file of the underlying VFS; the codec is the database's (null for kinds
  // without one). Throws when a temporary file's cipher cannot be made.
  __KVRCodecFile(Kind kind, sqlite3_file* real, std::shared_ptr<__KVRPageCodec> codec);
  ~__KVRCodecFile();
  __KVRCodecFile(const __KVRCodecFile&) = delete;
  __KVRCodecFile& operator=(const __KVRCodecFile&) = delete;

  Kind kind() const { return _kind; }
  sqlite3_file* real() const { return _real; }
  const std::shared_ptr<__KVRPageCodec>& codec() const { return _codec; }

  // SQLite's xRead and xWrite, with SQLite result codes.
  int read(void* buffer, int amount, int64_t offset);
  int write(const void* buffer, int amount, int64_t offset);

  // Keys the main database `file` with the storage key and learns its page size from the file's
  // first page; on failure returns SQLITE_ERROR with the reason in `error`.
  int key(const void* key, int length, const std::string& file, std::string& error);

 private:
  bool keyed() const { return _codec && _codec->hasReadKeys(); }
  int realRead(void* buffer, int amount, int64_t offset);
  int realWrite(const void* buffer, int amount, int64_t offset);

  int readMain(uint8_t* buffer, int amount, int64_t offset);
  int writeMain(const uint8_t* buffer, int amount, int64_t offset);
  void learnMainPageSize();
  int readPageRange(uint32_t page, int64_t pageStart, int64_t begin, int64_t end, uint8_t* out);

  int readWal(uint8_t* buffer, int amount, int64_t offset);
  int writeWal(const uint8_t* buffer, int amount, int64_t offset);
  void learnWalHeader(const uint8_t* header);
  void ensureWalPageSize();

  int readJournal(uint8_t* buffer, int amount, int64_t offset);
  int writeJournal(const uint8_t* buffer, int amount, int64_t offset);
  void learnJournalHeader(const uint8_t* header);
  void ensureJournalHeader();
  bool isJournalRecordPage(int amount, int64_t offset) const;

  // The WAL's and the journal's pages, which carry their page numbers before them.
  int readNumberedPage(uint8_t* buffer, size_t pageSize, int64_t offset, int64_t numberGap);
  void rememberPageNumber(int64_t offset, const uint8_t* number);
  int pageNumberAt(int64_t numberOffset, uint32_t& page);

  int readTemporary(uint8_t* buffer, int amount, int64_t offset);
  int writeTemporary(const uint8_t* buffer, int amount, int64_t offset);

  // Decrypts in place; a failure is logged and leaves the bytes as they are, so SQLite sees a damaged page.
  void decrypt(uint32_t page, uint8_t* data, size_t length);
  // Encrypts into the codec's buffer and writes that; a failure writes nothing.
  int writeEncrypted(uint32_t page, const uint8_t* data, int amount, int64_t offset, bool withWriteKeys);

  Kind _kind;
  sqlite3_file* _real;
  std::shared_ptr<__KVRPageCodec> _codec;
  std::vector<uint8_t> _scratch;
  // WAL: page size of its header; the page number of the frame header written or read last.
  int _walPageSize = 0;
  // Journal: page size and header size (the sector field) of its header.
  int _journalPageSize = 0;
  int64_t _journalHeaderSize = 0;
  // WAL and journal: the page number that SQLite just wrote or read at this offset.
  int64_t _pageNumberOffset = -1;
  uint32_t _pageNumber = 0;
  std::unique_ptr<Botan::StreamCipher> _temporaryCipher;
};
