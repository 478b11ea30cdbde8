/*
 * Runs a caller's typed read or write function over a binary in-memory stream; the untyped value
 * pointer is only passed through to that function.
 */
#include "foundation/serialized_string.h"

#include <sstream>

namespace KVR::detail {

std::string writeToString(bool (*write)(std::iostream&, const void*), const void* value, bool* written) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  const bool complete = write(stream, value);
  if (written) *written = complete;
  return stream.str();
}

bool readFromString(const std::string& bytes, bool (*read)(std::iostream&, void*), void* value) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  // Written with an explicit length, so zero bytes inside the data are kept.
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.seekg(0);
  return read(stream, value);
}

}  // namespace KVR::detail
