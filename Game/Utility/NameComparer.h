#pragma once
// NameComparer: orders engine objects by their names, culture-aware (for sorting rows of items).
#include "Platform/Managed/IComparer.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class NameComparer final : public managed::Object, public managed::IComparer<managed::Ref<ZelvoEngine::GameObject>>
{
    MANAGED_CLASS(NameComparer, managed::Object)
public:
    int32_t Compare(managed::Ref<ZelvoEngine::GameObject> a, managed::Ref<ZelvoEngine::GameObject> b) override;
};
}  // namespace Game
