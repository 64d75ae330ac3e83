#pragma once
// Registers the time and chance part of the class library (TimeSpan, DateTime, Stopwatch, Random)
// and returns its classes; the first call does the work.
#include <vector>

namespace managed {
class Class;
const std::vector<Class*>& RegisterTimeLibrary();
}
