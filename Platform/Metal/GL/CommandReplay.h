#pragma once
// Replays a committed command buffer on the backend's GL context, which must be current.

#include <vector>

#include "Platform/Metal/GL/ExecutingBackend.h"

namespace mtl
{
struct Command;

void ReplayCommands(ExecutingBackend::State& state, std::vector<Command>& commands);
}  // namespace mtl
