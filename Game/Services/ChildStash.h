#pragma once
// ChildStash: a root object's children detached and kept (Stash) and put back under it (Restore);
// stashing also hides the object from the hierarchy, unsaved and not editable.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class ChildStash : public BaseBehaviour
{
    MANAGED_CLASS(ChildStash, BaseBehaviour)
public:
    static constexpr int32_t kStashedFlags = 13;

    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> Stashed;

    void Stash();
    void Restore();
    void ClearHideFlags();
};
}  // namespace Game
