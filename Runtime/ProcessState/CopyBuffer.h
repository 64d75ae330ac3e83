#pragma once
// The process-wide text behind the scripting API's system copy buffer.

#include <string>

std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
