// Lets tests see what the host stand-in of the Android log receives.
#pragma once

#include <functional>

namespace KVR::platform {

using LogSink = std::function<void(int priority, const char* tag, const char* text)>;

// Installs a sink that replaces standard error; an empty sink restores standard error.
void setLogSink(LogSink sink);

}  // namespace KVR::platform
