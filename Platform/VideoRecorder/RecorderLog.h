#pragma once
// The recorder's lines: why a recording stopped, how many frames it dropped, what it removed. They
// go to a sink the program installs (the shell sends them to the engine's log), else to standard
// error. Any thread.

#include <string>

namespace videorecorder
{
// A fault is a recording lost or cut short by something going wrong; other lines are notes.
typedef void (*RecorderLogSink)(bool fault, const char* line);
// Null restores standard error.
void SetRecorderLogSink(RecorderLogSink sink);
void LogRecorderLine(const std::string& line);
void LogRecorderFault(const std::string& line);
}  // namespace videorecorder
