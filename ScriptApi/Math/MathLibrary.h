#pragma once
// Registers the value types and math classes of the script API and returns them.
#include <vector>

namespace managed {
class Class;
}

namespace ZelvoEngine {

const std::vector<managed::Class*>& RegisterMathLibrary();

}  // namespace ZelvoEngine
