/*
 * Detaches a root object's children while remembering them, and later puts them back. Stashed
 * links the two steps: Stash fills it and Restore reads it.
 */
#include "Game/Services/ChildStash.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::ChildStash, Game::kGameImage, "", "ChildStash")
{
    MANAGED_FIELD(Stashed);
    MANAGED_METHOD(Stash);
    MANAGED_METHOD(Restore);
    MANAGED_METHOD(ClearHideFlags);
}

namespace Game
{
using TransformList = managed::List<managed::Ref<ZelvoEngine::Transform>>;

void ChildStash::Stash()
{
    if (!Stashed)
        Stashed = managed::New<TransformList>();
    managed::Ref<ZelvoEngine::Transform> self = get_transform();
    if (!self->get_parent())
    {
        // A new list for each stash of a root, so children from an earlier stash are forgotten.
        Stashed = managed::New<TransformList>();
        const int32_t count = self->get_childCount();
        for (int32_t i = 0; i < count; ++i)
            Stashed->Add(self->GetChild(i));
        // Detaching waits until the list is complete. Done inside the first loop, removing child 0
        // would move child 1 to index 0 and GetChild(1) would skip it.
        for (int32_t i = 0; i < Stashed->get_Count(); ++i)
            Stashed->get_Item(i)->SetParent(nullptr);
    }
    // An object with a parent keeps its children but still gets the flags.
    get_gameObject()->set_hideFlags(static_cast<ZelvoEngine::HideFlags>(kStashedFlags));
}

void ChildStash::Restore()
{
    ClearHideFlags();
    if (!Stashed)
        return;
    for (int32_t i = 0; i < Stashed->get_Count(); ++i)
        if (managed::Ref<ZelvoEngine::Transform> child = Stashed->get_Item(i))
            child->SetParent(get_transform());
}

void ChildStash::ClearHideFlags() { get_gameObject()->set_hideFlags(ZelvoEngine::HideFlags::None); }
}  // namespace Game
