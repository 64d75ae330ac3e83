#pragma once
// Registers the hashing and cipher part of the class library and returns its classes; the first
// call does the work.
#include <vector>

namespace managed {
class Class;
const std::vector<Class*>& RegisterCryptoLibrary();
}
