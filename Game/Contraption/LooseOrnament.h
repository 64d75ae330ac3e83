#pragma once
// LooseOrnament: a decoration hung under a part that falls off once its carrier moves fast. Declared
// here so that the core attachment can replace it; its behaviour comes with its own work.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LooseOrnament : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LooseOrnament, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
