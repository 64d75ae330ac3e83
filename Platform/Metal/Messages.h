#pragma once
// Where the layer tells what it does differently from the GPU it stands for
// (a format it cannot sample, say): one line at a time to the handler that
// the program installs; without one, to the standard error stream.

#include <string>

namespace mtl
{
typedef void (*MessageHandler)(const std::string& line);
// Null restores the standard error stream.
void SetMessageHandler(MessageHandler handler);
void TellMessage(const std::string& line);
}  // namespace mtl
