// Loads the installed libvelmora.so and finds its JNI entry point, as the virtual machine would.
#include <dlfcn.h>

#include <cstdio>

int main() {
  void* library = dlopen(VELMORA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", VELMORA_LIBRARY, dlerror());
    return 1;
  }
  if (dlsym(library, "JNI_OnLoad") == nullptr) {
    std::fprintf(stderr, "%s has no JNI_OnLoad\n", VELMORA_LIBRARY);
    return 1;
  }
  std::printf("loaded %s\n", VELMORA_LIBRARY);
  return 0;
}
