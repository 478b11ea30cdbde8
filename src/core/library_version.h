// The library version that the core object records when it is made: the text, printed in the start
// banner, and its leading number, without which requests carry no "version: " header. Both live in the
// process-wide device description, so the request transport and the banner read one value; these are
// thin accessors over it, callable from any thread.
#pragma once

#include <string>

namespace KVR {

// "Unknown" until a core object is made.
std::string libraryVersion();
// -999999 while the version has no leading number.
int libraryMajorVersion();

// The decimal value before the first "." (the whole text without one), as atoi reads it; -999999 when
// the text is empty, or when the value is 0 and the text does not begin with "0".
int majorVersionOf(const std::string& version);

// Records the text and its major version.
void setLibraryVersion(const std::string& version);

}  // namespace KVR
