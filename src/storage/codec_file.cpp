#include "storage/codec_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include <botan/stream_cipher.h>
#include <botan/system_rng.h>

#include "foundation/log.h"

namespace {

constexpr int kMinPageSize = 512;
constexpr int kMaxPageSize = 65536;
constexpr int64_t kWalHeaderSize = 32;
constexpr int64_t kWalFrameHeaderSize = 24;
constexpr uint32_t kWalMagic = 0x377f0682;  // the low bit only selects the checksum byte order
constexpr size_t kJournalHeaderFields = 28;
constexpr int kJournalPageNumberSize = 4;  // before each page of a record
const char kDatabaseMagic[16] = "SQLite format 3";
// The database header bytes that the page size is learnt from: magic and page size lie in the first 32.
constexpr int kDatabaseHeaderPrefix = 32;
const char* const kTemporaryCipher = "CTR-BE(AES-256)";
constexpr size_t kTemporaryKeyLength = 32;
constexpr size_t kTemporaryIvLength = 16;

uint32_t bigEndian32(const uint8_t* bytes) {
  return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

bool isPageSize(int64_t size) {
  return size >= kMinPageSize && size <= kMaxPageSize && (size & (size - 1)) == 0;
}

int64_t roundUpToBlock(int64_t length) {
  const int64_t block = __KVRPageCodec::kBlockLength;
  return (length + block - 1) / block * block;
}

const char* kindName(__KVRCodecFile::Kind kind) {
  switch (kind) {
    case __KVRCodecFile::Kind::MainDatabase: return "database";
    case __KVRCodecFile::Kind::Wal: return "WAL";
    case __KVRCodecFile::Kind::MainJournal: return "journal";
    case __KVRCodecFile::Kind::Temporary: return "temporary file";
    case __KVRCodecFile::Kind::Plain: return "plain file";
  }
  return "file";
}

}  // namespace

__KVRCodecFile::__KVRCodecFile(Kind kind, sqlite3_file* real, std::shared_ptr<__KVRPageCodec> codec)
    : _kind(kind), _real(real), _codec(std::move(codec)) {
  if (_kind == Kind::Temporary) {
    // No key reaches a file without a name, so it gets a random one that dies with it.
    uint8_t material[kTemporaryKeyLength + kTemporaryIvLength];
    Botan::system_rng().randomize(material, sizeof(material));
    _temporaryCipher = Botan::StreamCipher::create_or_throw(kTemporaryCipher);
    _temporaryCipher->set_key(material, kTemporaryKeyLength);
    _temporaryCipher->set_iv(material + kTemporaryKeyLength, kTemporaryIvLength);
    Botan::secure_scrub_memory(material, sizeof(material));
  }
}

__KVRCodecFile::~__KVRCodecFile() = default;

int __KVRCodecFile::read(void* buffer, int amount, int64_t offset) {
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  switch (_kind) {
    case Kind::MainDatabase: return readMain(bytes, amount, offset);
    case Kind::Wal: return readWal(bytes, amount, offset);
    case Kind::MainJournal: return readJournal(bytes, amount, offset);
    case Kind::Temporary: return readTemporary(bytes, amount, offset);
    case Kind::Plain: break;
  }
  return realRead(buffer, amount, offset);
}

int __KVRCodecFile::write(const void* buffer, int amount, int64_t offset) {
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  switch (_kind) {
    case Kind::MainDatabase: return writeMain(bytes, amount, offset);
    case Kind::Wal: return writeWal(bytes, amount, offset);
    case Kind::MainJournal: return writeJournal(bytes, amount, offset);
    case Kind::Temporary: return writeTemporary(bytes, amount, offset);
    case Kind::Plain: break;
  }
  return realWrite(buffer, amount, offset);
}

int __KVRCodecFile::key(const void* key, int length, const std::string& file, std::string& error) {
  if (_kind != Kind::MainDatabase || !_codec) {
    error = "not a database file";
    return SQLITE_ERROR;
  }
  _codec->deriveWriteKeys(key, static_cast<size_t>(length), file);
  _codec->useWriteKeysForReading();
  error = _codec->takeError();
  if (!error.empty() || !keyed()) {
    if (error.empty()) error = "the keys could not be set";
    return SQLITE_ERROR;
  }
  _codec->setPageSize(0);
  learnMainPageSize();
  return SQLITE_OK;
}

int __KVRCodecFile::realRead(void* buffer, int amount, int64_t offset) {
  return _real->pMethods->xRead(_real, buffer, amount, offset);
}

int __KVRCodecFile::realWrite(const void* buffer, int amount, int64_t offset) {
  return _real->pMethods->xWrite(_real, buffer, amount, offset);
}

void __KVRCodecFile::decrypt(uint32_t page, uint8_t* data, size_t length) {
  if (!_codec->decryptPage(page, data, length)) {
    KVR_LOG_ERROR("Failed to decrypt page %u of a %s: %s", page, kindName(_kind), _codec->takeError().c_str());
  }
}

int __KVRCodecFile::writeEncrypted(uint32_t page, const uint8_t* data, int amount, int64_t offset,
                                   bool withWriteKeys) {
  const uint8_t* encrypted = _codec->encryptPage(page, data, static_cast<size_t>(amount), withWriteKeys);
  if (!encrypted) {
    KVR_LOG_ERROR("Failed to encrypt page %u of a %s: %s", page, kindName(_kind), _codec->takeError().c_str());
    return SQLITE_IOERR_WRITE;
  }
  return realWrite(encrypted, amount, offset);
}

// Main database file: every byte of every page is ciphertext.

int __KVRCodecFile::readMain(uint8_t* buffer, int amount, int64_t offset) {
  if (!keyed()) return realRead(buffer, amount, offset);
  learnMainPageSize();
  const int64_t end = offset + amount;
  const int64_t pageSize = _codec->pageSize();
  if (pageSize == 0) {
    // Without a known page size only page 1 can be read, as a prefix: SQLite learns the real size from it.
    if (end > kMaxPageSize) {
      KVR_LOG_WARNING("Refusing to read %d bytes at %lld of a database whose page size is unknown", amount,
                      (long long)offset);
      return SQLITE_IOERR_READ;
    }
    return readPageRange(1, 0, offset, end, buffer);
  }
  bool shortRead = false;
  for (int64_t pageStart = offset - offset % pageSize; pageStart < end; pageStart += pageSize) {
    const int64_t begin = std::max(offset, pageStart);
    const int64_t stop = std::min(end, pageStart + pageSize);
    const uint32_t page = static_cast<uint32_t>(pageStart / pageSize + 1);
    int rc = readPageRange(page, pageStart, begin, stop, buffer + (begin - offset));
    if (rc == SQLITE_IOERR_SHORT_READ) {
      shortRead = true;
    } else if (rc != SQLITE_OK) {
      return rc;
    }
  }
  return shortRead ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

// Reads bytes [begin, end) of the page that starts at pageStart. XTS works block by block from the
// page's start, so a part of a page is decrypted as the block-aligned prefix that covers it.
int __KVRCodecFile::readPageRange(uint32_t page, int64_t pageStart, int64_t begin, int64_t end, uint8_t* out) {
  const int64_t length = end - begin;
  const bool inPlace = begin == pageStart && length % __KVRPageCodec::kBlockLength == 0;
  const int64_t prefix = inPlace ? length : roundUpToBlock(end - pageStart);
  uint8_t* target = out;
  if (!inPlace) {
    _scratch.resize(static_cast<size_t>(prefix));
    target = _scratch.data();
  }
  int rc = realRead(target, static_cast<int>(prefix), pageStart);
  if (rc == SQLITE_IOERR_SHORT_READ) {
    // Past the end of the file: SQLite expects zeros, and a partial page cannot be decrypted.
    std::memset(out, 0, static_cast<size_t>(length));
    return rc;
  }
  if (rc != SQLITE_OK) return rc;
  decrypt(page, target, static_cast<size_t>(prefix));
  if (!inPlace) std::memcpy(out, target + (begin - pageStart), static_cast<size_t>(length));
  return SQLITE_OK;
}

int __KVRCodecFile::writeMain(const uint8_t* buffer, int amount, int64_t offset) {
  if (!keyed()) return realWrite(buffer, amount, offset);
  learnMainPageSize();
  // A new, empty database learns its page size from its first write, page 1.
  if (_codec->pageSize() == 0 && offset == 0 && isPageSize(amount)) _codec->setPageSize(amount);
  const int64_t pageSize = _codec->pageSize();
  if (pageSize == 0 || amount != pageSize || offset % pageSize != 0) {
    KVR_LOG_ERROR("Refusing to write %d bytes at %lld of a database with page size %lld: only whole pages",
                  amount, (long long)offset, (long long)pageSize);
    return SQLITE_IOERR_WRITE;
  }
  return writeEncrypted(static_cast<uint32_t>(offset / pageSize + 1), buffer, amount, offset, true);
}

// The page size is read from the file itself, never from the I/O SQLite issues: a second connection
// may read page 1 from the WAL before it reads any header.
void __KVRCodecFile::learnMainPageSize() {
  if (_codec->pageSize() != 0) return;
  uint8_t header[kDatabaseHeaderPrefix];
  if (realRead(header, sizeof(header), 0) != SQLITE_OK) return;
  if (!_codec->decryptPage(1, header, sizeof(header))) {
    _codec->takeError();
    return;
  }
  if (std::memcmp(header, kDatabaseMagic, sizeof(kDatabaseMagic)) != 0) return;
  int pageSize = (header[16] << 8) | (header[17] << 16);
  if (isPageSize(pageSize)) _codec->setPageSize(pageSize);
}

// WAL: a plain 32-byte header, then frames of a plain 24-byte header and the page.

int __KVRCodecFile::readWal(uint8_t* buffer, int amount, int64_t offset) {
  if (!keyed()) return realRead(buffer, amount, offset);
  if (offset < kWalHeaderSize) {
    int rc = realRead(buffer, amount, offset);
    if (rc == SQLITE_OK && offset == 0 && amount >= kWalHeaderSize) learnWalHeader(buffer);
    return rc;
  }
  ensureWalPageSize();
  if (_walPageSize == 0) return realRead(buffer, amount, offset);  // no valid header: no frames to read
  const int64_t frameSize = kWalFrameHeaderSize + _walPageSize;
  const int64_t within = (offset - kWalHeaderSize) % frameSize;
  if (within == 0 && amount == kWalFrameHeaderSize) {
    int rc = realRead(buffer, amount, offset);
    if (rc == SQLITE_OK) rememberPageNumber(offset, buffer);
    return rc;
  }
  if (within + amount <= kWalFrameHeaderSize) {
    return realRead(buffer, amount, offset);  // a field of a frame header, such as its checksum
  }
  if (within == 0 && amount == frameSize) {
    // A whole frame, as recovery reads it: the page number stands in the frame header just read.
    int rc = realRead(buffer, amount, offset);
    if (rc == SQLITE_OK) decrypt(bigEndian32(buffer), buffer + kWalFrameHeaderSize, _walPageSize);
    return rc;
  }
  if (within == kWalFrameHeaderSize && amount == _walPageSize) {
    return readNumberedPage(buffer, static_cast<size_t>(amount), offset, kWalFrameHeaderSize);
  }
  if (within == kWalFrameHeaderSize && amount < _walPageSize) {
    // The start of page data, when the reader's page size is still a guess.
    uint32_t page = 0;
    int rc = pageNumberAt(offset - kWalFrameHeaderSize, page);
    if (rc != SQLITE_OK) return rc;
    return readPageRange(page, offset, offset, offset + amount, buffer);
  }
  KVR_LOG_WARNING("Refusing to read %d bytes at %lld of a WAL with page size %d", amount, (long long)offset,
                  _walPageSize);
  return SQLITE_IOERR_READ;
}

int __KVRCodecFile::writeWal(const uint8_t* buffer, int amount, int64_t offset) {
  if (!keyed()) return realWrite(buffer, amount, offset);
  if (offset == 0 && amount == kWalHeaderSize) {
    learnWalHeader(buffer);
    return realWrite(buffer, amount, offset);
  }
  ensureWalPageSize();
  if (_walPageSize != 0 && offset >= kWalHeaderSize) {
    const int64_t frameSize = kWalFrameHeaderSize + _walPageSize;
    const int64_t within = (offset - kWalHeaderSize) % frameSize;
    if (within == 0 && amount == kWalFrameHeaderSize) {
      rememberPageNumber(offset, buffer);
      return realWrite(buffer, amount, offset);
    }
    if (within == kWalFrameHeaderSize && amount == _walPageSize) {
      uint32_t page = 0;
      int rc = pageNumberAt(offset - kWalFrameHeaderSize, page);
      if (rc != SQLITE_OK) return SQLITE_IOERR_WRITE;
      return writeEncrypted(page, buffer, amount, offset, true);
    }
  }
  KVR_LOG_ERROR("Refusing to write %d bytes at %lld of a WAL with page size %d", amount, (long long)offset,
                _walPageSize);
  return SQLITE_IOERR_WRITE;
}

// The page of a WAL frame or of a journal record, read together with the page number that stands
// `numberGap` bytes before it (the frame header, the record's number). A WAL page is remembered by
// the codec: a checkpoint writes it to the database file next (see __KVRPageCodec::encryptPage).
int __KVRCodecFile::readNumberedPage(uint8_t* buffer, size_t pageSize, int64_t offset, int64_t numberGap) {
  _scratch.resize(static_cast<size_t>(numberGap) + pageSize);
  int rc = realRead(_scratch.data(), static_cast<int>(_scratch.size()), offset - numberGap);
  if (rc == SQLITE_IOERR_SHORT_READ) {
    std::memset(buffer, 0, pageSize);  // as readPageRange: zeros past the end
    return rc;
  }
  if (rc != SQLITE_OK) return rc;
  const uint32_t page = bigEndian32(_scratch.data());
  const uint8_t* cipher = _scratch.data() + numberGap;
  if (_kind != Kind::Wal) {
    std::memcpy(buffer, cipher, pageSize);
    decrypt(page, buffer, pageSize);
  } else if (!_codec->decryptRememberedPage(page, cipher, buffer, pageSize)) {
    KVR_LOG_ERROR("Failed to decrypt page %u of a %s: %s", page, kindName(_kind), _codec->takeError().c_str());
    std::memcpy(buffer, cipher, pageSize);  // as in place: SQLite sees a damaged page
  }
  return SQLITE_OK;
}

void __KVRCodecFile::rememberPageNumber(int64_t offset, const uint8_t* number) {
  _pageNumberOffset = offset;
  _pageNumber = bigEndian32(number);
}

// The page number stored at an offset of a WAL or journal: the one SQLite just wrote or read there, or
// else read back from the file (SQLite rewrites a frame's page in place without a new header).
int __KVRCodecFile::pageNumberAt(int64_t numberOffset, uint32_t& page) {
  if (numberOffset == _pageNumberOffset) {
    page = _pageNumber;
    return SQLITE_OK;
  }
  uint8_t number[4];
  int rc = realRead(number, sizeof(number), numberOffset);
  if (rc != SQLITE_OK) {
    KVR_LOG_WARNING("Failed to read the %s at %lld of a %s (%d)", _kind == Kind::Wal ? "frame header" : "page number",
                    (long long)numberOffset, kindName(_kind), rc);
    return SQLITE_IOERR_READ;
  }
  page = bigEndian32(number);
  return SQLITE_OK;
}

void __KVRCodecFile::learnWalHeader(const uint8_t* header) {
  if ((bigEndian32(header) & ~1u) != kWalMagic) return;
  int pageSize = static_cast<int>(bigEndian32(header + 8));
  if (!isPageSize(pageSize)) return;
  _walPageSize = pageSize;
  if (_codec->pageSize() == 0) _codec->setPageSize(pageSize);
}

void __KVRCodecFile::ensureWalPageSize() {
  if (_walPageSize != 0) return;
  uint8_t header[kWalHeaderSize];
  if (realRead(header, sizeof(header), 0) == SQLITE_OK) learnWalHeader(header);
}

// Rollback journal: plain headers, then records of page number (4 bytes), page and checksum (4 bytes).
// Headers start at multiples of the header size and the records add page size + 8 bytes each, so a
// page of a record always starts at an offset that is 4 modulo 8, which no other access of that length has.

int __KVRCodecFile::readJournal(uint8_t* buffer, int amount, int64_t offset) {
  if (!keyed()) return realRead(buffer, amount, offset);
  if (amount == kJournalPageNumberSize) {
    int rc = realRead(buffer, amount, offset);
    if (rc == SQLITE_OK) rememberPageNumber(offset, buffer);
    return rc;
  }
  if (offset == 0 && amount >= static_cast<int>(kJournalHeaderFields)) {
    int rc = realRead(buffer, amount, offset);
    if (rc == SQLITE_OK) learnJournalHeader(buffer);
    return rc;
  }
  ensureJournalHeader();
  if (!isJournalRecordPage(amount, offset)) return realRead(buffer, amount, offset);
  return readNumberedPage(buffer, static_cast<size_t>(amount), offset, kJournalPageNumberSize);
}

int __KVRCodecFile::writeJournal(const uint8_t* buffer, int amount, int64_t offset) {
  if (!keyed()) return realWrite(buffer, amount, offset);
  if (amount == kJournalPageNumberSize) {
    rememberPageNumber(offset, buffer);
    return realWrite(buffer, amount, offset);
  }
  if (offset == 0 && amount >= static_cast<int>(kJournalHeaderFields)) {
    learnJournalHeader(buffer);
    return realWrite(buffer, amount, offset);
  }
  ensureJournalHeader();
  if (!isJournalRecordPage(amount, offset)) return realWrite(buffer, amount, offset);
  uint32_t page = 0;
  if (pageNumberAt(offset - kJournalPageNumberSize, page) != SQLITE_OK) return SQLITE_IOERR_WRITE;
  // Journal copies are under the keys of the file's current content, as they are written back on rollback.
  return writeEncrypted(page, buffer, amount, offset, false);
}

// The magic is not checked: SQLite writes it only when it syncs the journal, after the first records.
void __KVRCodecFile::learnJournalHeader(const uint8_t* header) {
  const int64_t headerSize = bigEndian32(header + 20);
  const int pageSize = static_cast<int>(bigEndian32(header + 24));
  if (!isPageSize(pageSize) || headerSize < static_cast<int64_t>(kJournalHeaderFields)) return;
  _journalPageSize = pageSize;
  _journalHeaderSize = headerSize;
}

void __KVRCodecFile::ensureJournalHeader() {
  if (_journalPageSize != 0) return;
  uint8_t header[kJournalHeaderFields];
  if (realRead(header, sizeof(header), 0) == SQLITE_OK) learnJournalHeader(header);
}

bool __KVRCodecFile::isJournalRecordPage(int amount, int64_t offset) const {
  return _journalPageSize != 0 && amount == _journalPageSize && offset >= _journalHeaderSize + kJournalPageNumberSize &&
         offset % 8 == 4;
}

// Temporary files: I/O there is not page-aligned, so a stream cipher positioned at the offset.

int __KVRCodecFile::readTemporary(uint8_t* buffer, int amount, int64_t offset) {
  int rc = realRead(buffer, amount, offset);
  int64_t length = amount;
  if (rc == SQLITE_IOERR_SHORT_READ) {
    // Only the bytes that exist are ciphertext; the zero fill past the end stays zeros.
    sqlite3_int64 size = 0;
    if (_real->pMethods->xFileSize(_real, &size) != SQLITE_OK) return SQLITE_IOERR_READ;
    length = std::max<int64_t>(0, std::min<int64_t>(amount, size - offset));
  } else if (rc != SQLITE_OK) {
    return rc;
  }
  try {
    _temporaryCipher->seek(static_cast<uint64_t>(offset));
    _temporaryCipher->cipher1(buffer, static_cast<size_t>(length));
  } catch (const std::exception& error) {
    KVR_LOG_ERROR("Failed to decrypt a temporary file: %s", error.what());
    return SQLITE_IOERR_READ;
  }
  return rc;
}

int __KVRCodecFile::writeTemporary(const uint8_t* buffer, int amount, int64_t offset) {
  _scratch.assign(buffer, buffer + amount);
  try {
    _temporaryCipher->seek(static_cast<uint64_t>(offset));
    _temporaryCipher->cipher1(_scratch.data(), _scratch.size());
  } catch (const std::exception& error) {
    KVR_LOG_ERROR("Failed to encrypt a temporary file: %s", error.what());
    return SQLITE_IOERR_WRITE;
  }
  return realWrite(_scratch.data(), amount, offset);
}
