#pragma once
// SceneLoadRunner: runs the scene loader's load routines on a persistent object of its own. The
// loader's own object is the curtain, and hiding it when the level has loaded would stop a routine
// started there before its last step.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SceneLoadRunner final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SceneLoadRunner, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kObjectName = "SceneLoadRunner";

    // A new runner on a new object that is kept across scene loads.
    static managed::Ref<SceneLoadRunner> Create();
};
}  // namespace Game
