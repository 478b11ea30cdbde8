// Arbitrary archives unpacked by the package reader into a directory three levels down a scratch tree:
// whatever the entry names, nothing may appear outside the target directory (the folders above it hold
// only the package and the path to the target), and no unpacking sibling may be left behind. The first
// byte chooses whether the package is verified first. Small limits keep what an input can make the
// reader inflate or write far below the fuzzer's memory limit, and the written tree within them.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/package_limits.h"
#include "content/zip.h"
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "log_capture_hook.h"

namespace {

const std::string& scratchRoot() {
  static const std::string root = [] {
    char pattern[] = "/tmp/velmora-package-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) abort();
    return std::string(pattern);
  }();
  return root;
}

__KVRPackageLimits fuzzLimits() {
  __KVRPackageLimits limits;
  limits.maxEntryBytes = 1 << 20;
  limits.maxTotalBytes = 4 << 20;
  limits.maxEntries = 512;
  limits.maxSignatureBytes = 64;
  return limits;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KVR::platform::setLogSink([](int, const char*, const char*) {});
  KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Verbose));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  namespace fs = std::filesystem;
  const std::string root = scratchRoot() + "/run";
  std::error_code ignored;
  fs::remove_all(root, ignored);
  const std::string package = root + "/KavlorContent.zip";
  const std::string target = root + "/a/b/out";
  __KVRFileHelper::createDirectories(root + "/a/b");
  __KVRFileHelper::createFile(package, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  const __KVRPackageLimits limits = fuzzLimits();
  __KVRZip::extractZipArchive(package, target, (data[0] & 1) != 0, limits);

  uintmax_t written = 0;
  for (auto it = fs::recursive_directory_iterator(scratchRoot()); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = it->path().string();
    const bool allowed = path == root || path == package || path == root + "/a" || path == root + "/a/b" ||
                         path == target || path.compare(0, target.size() + 1, target + "/") == 0;
    if (!allowed) {
      std::fprintf(stderr, "outside the target: %s\n", path.c_str());
      abort();
    }
    if (path != package && it->is_regular_file()) written += it->file_size();
  }
  if (written > limits.maxTotalBytes) {
    std::fprintf(stderr, "unpacked %ju bytes, more than the limit\n", written);
    abort();
  }
  return 0;
}
