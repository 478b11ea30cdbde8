#include "storage/sqlite_storage_value.h"

#include <sqlite3.h>

#include "foundation/log.h"

void __KVRSqliteStorageValue::bind(sqlite3_stmt* statement, int index) const {
  switch (_type) {
    case kInteger:
      sqlite3_bind_int64(statement, index, _integer);
      break;
    case kFloat:
      sqlite3_bind_double(statement, index, _real);
      break;
    case kText:
      // Up to the first zero byte, as zero-terminated text.
      sqlite3_bind_text(statement, index, _data.c_str(), -1, SQLITE_STATIC);
      break;
    case kBlob:
      // All the bytes, with SQLite's TEXT storage class; the 64-bit length keeps a huge value whole.
      sqlite3_bind_text64(statement, index, _data.data(), _data.size(), SQLITE_STATIC, SQLITE_UTF8);
      break;
    case kNull:
      sqlite3_bind_null(statement, index);
      break;
    default:
      KVR_LOG_WARNING("Unknown sqlite value type: %d", _type);
      break;
  }
}

void __KVRSqliteStorageValue::fromColumn(sqlite3_stmt* statement, int column) {
  const int type = sqlite3_column_type(statement, column);
  switch (type) {
    case SQLITE_INTEGER:
      _type = kInteger;
      _integer = sqlite3_column_int64(statement, column);
      break;
    case SQLITE_FLOAT:
      _type = kFloat;
      _real = sqlite3_column_double(statement, column);
      break;
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(statement, column);
      const int length = sqlite3_column_bytes(statement, column);
      _data.assign(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<size_t>(length) : 0);
      _type = _data.find('\0') == std::string::npos ? kText : kBlob;
      break;
    }
    case SQLITE_BLOB: {
      const void* blob = sqlite3_column_blob(statement, column);
      const int length = sqlite3_column_bytes(statement, column);
      _type = kBlob;
      _data.assign(blob ? static_cast<const char*>(blob) : "", blob ? static_cast<size_t>(length) : 0);
      break;
    }
    case SQLITE_NULL:
      _type = kNull;
      break;
    default:
      KVR_LOG_WARNING("Unknown sqlite value type: %d", type);
      break;
  }
}

std::string __KVRSqliteStorageValue::toString() const {
  switch (_type) {
    case kInteger: return std::to_string(_integer);
    case kFloat: return std::to_string(_real);
    case kText: return "'" + _data + "'";
    case kBlob: return "[BLOB " + std::to_string(_data.size()) + "bytes]";
    case kNull: return "NULL";
    default:
      KVR_LOG_WARNING("Unknown sqlite value type: %d", _type);
      return std::string();
  }
}
