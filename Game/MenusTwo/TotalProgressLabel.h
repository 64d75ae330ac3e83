#pragma once
// TotalProgressLabel: the menus' grand total of collected items over every level.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class TotalProgressLabel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TotalProgressLabel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kFormat = "{0}";

    managed::Ref<ZelvoEngine::TextMesh> Label;

    void Start();
    void Refresh();
};
}  // namespace Game
