#pragma once
// Registers the collections part of the class library and returns its classes; the first call
// does the work. Class template instances (Dictionary<K, V>, Queue<T>...) register on first use.
#include <vector>

namespace managed {
class Class;
const std::vector<Class*>& RegisterCollectionsLibrary();
}
