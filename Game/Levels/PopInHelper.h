#pragma once
// PopInHelper: the record of one pop-in of the menus: the object that pops in (kept at scale 0
// until it does), two further objects of the pop-in and the callback its completion calls.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PopInHelper final : public managed::Object
{
    MANAGED_CLASS(PopInHelper, managed::Object)
public:
    using Completion = managed::Delegate<void()>;

    PopInHelper() = default;
    // Sets the target's local scale to zero.
    PopInHelper(managed::Ref<ZelvoEngine::GameObject> target, managed::Ref<ZelvoEngine::GameObject> second,
                managed::Ref<ZelvoEngine::GameObject> third);
    void SetCallback(managed::Ref<Completion> value) { callback = std::move(value); }

    managed::Ref<ZelvoEngine::GameObject> target;
    managed::Ref<ZelvoEngine::GameObject> second;
    managed::Ref<ZelvoEngine::GameObject> third;
    managed::Ref<Completion> callback;
};
}  // namespace Game
