#pragma once
// One test function for "ZelvoEngine.Debug::Internal_Log" in this test binary. The wrapper's slot
// keeps the first function it resolves, so tests that watch the log swap the sink, not the function.
#include <cstdint>
#include <functional>

#include "Platform/Managed/Managed.h"

using DebugLogSink = std::function<void(int32_t level, managed::String* message, managed::Object* context)>;

// Registers the one function (once) and makes `sink` receive every entry from now on.
void SetDebugLogSink(DebugLogSink sink);
