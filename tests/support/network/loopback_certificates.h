// A certificate authority and a server certificate for 127.0.0.1 made at run time, written as PEM
// files into a temporary directory that lives as long as the object. Each object is a new, unrelated
// authority, so the bundle of one does not verify the server certificate of another.
#pragma once

#include <string>

#include "temp_dir.h"

namespace KVR::test {

class LoopbackCertificates {
 public:
  LoopbackCertificates();
  LoopbackCertificates(const LoopbackCertificates&) = delete;
  LoopbackCertificates& operator=(const LoopbackCertificates&) = delete;

  // The authority's certificate: the CA bundle a client verifies the server with.
  const std::string& caBundlePath() const { return _caBundlePath; }
  // The server's certificate (subject alternative names 127.0.0.1 and localhost) and its key.
  const std::string& certificatePath() const { return _certificatePath; }
  const std::string& keyPath() const { return _keyPath; }

 private:
  TempDir _directory;
  std::string _caBundlePath;
  std::string _certificatePath;
  std::string _keyPath;
};

}  // namespace KVR::test
