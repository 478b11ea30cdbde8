/*
 * Creates a uniquely named directory on construction and deletes it on destruction.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace KVR::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  _path = pattern;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal without throwing a filesystem error
  // from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

std::string TempDir::file(const std::string& name) const { return _path + "/" + name; }

}  // namespace KVR::test
