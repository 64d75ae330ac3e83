#pragma once
// The profiling context the navigation manager hands the crowd: its hooks do nothing and its
// query answers -1, so that they are safe to call from the crowd's job threads.

#include "Runtime/Navigation/Crowd/dtContext.h"

class CrowdProfiler final : public dtContext
{
};
