// A fresh directory under the system's temporary directory, removed with everything in it at the end.
#pragma once

#include <string>

namespace KVR::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return _path; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string _path;
};

}  // namespace KVR::test
