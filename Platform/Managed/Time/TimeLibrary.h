#pragma once
// Registers the time and chance part of the class library (TimeSpan, DateTime, Stopwatch, Random).
namespace managed {
void RegisterTimeLibrary();
}
