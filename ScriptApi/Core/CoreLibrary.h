#pragma once
// Registers the core classes of the script API (objects, behaviours, coroutines, log, time, stack
// traces and engine exceptions) and returns them.
#include <vector>

namespace managed {
class Class;
}

namespace ZelvoEngine {

const std::vector<managed::Class*>& RegisterCoreLibrary();

}  // namespace ZelvoEngine
