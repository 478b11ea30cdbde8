// Included first by each copy of a codec source that the input benchmark builds with its log lines
// compiled out: every log line becomes nothing, and the classes take other names, so the copies can
// stand beside the library's own classes in one program. Each source stays a translation unit of its
// own, as in the library, so the compiler inlines no more across them than it does there.
#pragma once

#include "foundation/log.h"

#undef KVR_LOG
#define KVR_LOG(level, ...) \
  do {                      \
    (void)(level);          \
  } while (0)

#define __KVRBeaconCodecInterface __KVRUnloggedBeaconCodecInterface
#define __KVRBeaconCodec __KVRUnloggedBeaconCodec
#define __KVRBeaconCodecField __KVRUnloggedBeaconCodecField
#define __KVRBeaconCodecFieldType __KVRUnloggedBeaconCodecFieldType
#define __KVRBeaconCodecMappedField __KVRUnloggedBeaconCodecMappedField
#define __KVRBeaconCodecOperation __KVRUnloggedBeaconCodecOperation
#define __KVRBeaconCodecEncryption __KVRUnloggedBeaconCodecEncryption
#define __KVRBeaconCodecScramble __KVRUnloggedBeaconCodecScramble
