#pragma once
// Registers the text part of the class library (strings, characters, numbers, formatting,
// StringBuilder, encodings, Base64, BitConverter), so that lookups by name find it, and returns
// the classes it defines; the first call does the work.
#include <vector>

namespace managed {
class Class;
const std::vector<Class*>& RegisterTextLibrary();
}
