// velmora_package_maker <content directory> <package path>: writes the signed offline content package.
#include <cstdio>

#include "package_maker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <content directory> <package path>\n", argv[0]);
    return 2;
  }
  const std::string error = KVR::packageMaker::makePackage(argv[1], argv[2]);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
