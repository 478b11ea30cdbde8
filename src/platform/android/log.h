// Host stand-in for the Android log's write call: same name and arguments as on the device.
// Lines go to standard error unless a test has installed a capture.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int __android_log_write(int prio, const char* tag, const char* text);

#ifdef __cplusplus
}
#endif
