// The demo host: shows what the library does so far.
#include "foundation/log.h"

int main() {
  KVR_LOG_INFO("Velmora demo host starting");
  return 0;
}
