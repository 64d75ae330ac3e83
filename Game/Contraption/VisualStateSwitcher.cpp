/*
 * Switches between named sets of particle systems and animations, one set at a time. ApplyState
 * finds the new state, stops what the old one ran, starts the new one and remembers it as current.
 * A null or unknown name finds no state, so it stops the current one and leaves none active.
 */
#include "Game/Contraption/VisualStateSwitcher.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::StateAnimation, Game::kGameImage, "", "StateAnimation")
{
    builder.Serializable();
    MANAGED_FIELD(clipName);
    MANAGED_FIELD(animation);
    MANAGED_FIELD(fadeLength);
}

MANAGED_REGISTER(Game::VisualState, Game::kGameImage, "", "VisualState")
{
    builder.Serializable();
    MANAGED_FIELD(name);
    MANAGED_FIELD(particles);
    MANAGED_FIELD(animations);
}

MANAGED_REGISTER(Game::VisualStateSwitcher, Game::kGameImage, "", "VisualStateSwitcher")
{
    MANAGED_FIELD(states);
    MANAGED_FIELD(current).Private().NotSerialized();
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(ApplyState);
    MANAGED_METHOD(FindState);
}

namespace Game
{
using managed::Ref;

// Names are compared by their text, and with duplicate names the first entry wins.
Ref<VisualState> VisualStateSwitcher::FindState(Ref<managed::String> name)
{
    for (int32_t i = 0; states && name && i < states->GetLength(); ++i)
    {
        Ref<VisualState> state = (*states)[i];
        if (state && state->name && state->name->ToUtf8() == name->ToUtf8())
            return state;
    }
    return nullptr;
}

Ref<managed::String> VisualStateSwitcher::CurrentName() const { return current ? current->name : nullptr; }

void VisualStateSwitcher::SetState(Ref<managed::String> name) { ApplyState(std::move(name)); }

// The comparison is by game object, so a different Animation reference on the same object also
// matches.
bool VisualStateSwitcher::DrivesObject(const Ref<VisualState>& state, const Ref<ZelvoEngine::Animation>& animation)
{
    if (!state || !state->animations || !animation)
        return false;
    Ref<ZelvoEngine::GameObject> object = animation->get_gameObject();
    for (int32_t i = 0; i < state->animations->GetLength(); ++i)
    {
        Ref<StateAnimation> entry = (*state->animations)[i];
        if (entry && entry->animation && entry->animation->get_gameObject().Get() == object.Get())
            return true;
    }
    return false;
}

void VisualStateSwitcher::ApplyState(Ref<managed::String> name)
{
    // The lookup comes before the stopping, because the animation pass needs to know what the next
    // state drives.
    Ref<VisualState> next = FindState(name);
    if (current)
    {
        // Particle systems have no such exception: one listed in both states is stopped here and
        // played again below.
        for (int32_t i = 0; current->particles && i < current->particles->GetLength(); ++i)
            if (Ref<ZelvoEngine::ParticleSystem> system = (*current->particles)[i])
                system->Stop();
        for (int32_t i = 0; current->animations && i < current->animations->GetLength(); ++i)
        {
            Ref<StateAnimation> entry = (*current->animations)[i];
            // An animation whose object the next state also drives keeps playing, so that
            // CrossFade has a running clip to blend from. Applying the current state again
            // therefore fades its clips anew without stopping them.
            if (entry && entry->animation && !DrivesObject(next, entry->animation))
                entry->animation->Stop();
        }
    }
    if (next)
    {
        for (int32_t i = 0; next->particles && i < next->particles->GetLength(); ++i)
            if (Ref<ZelvoEngine::ParticleSystem> system = (*next->particles)[i])
                system->Play();
        for (int32_t i = 0; next->animations && i < next->animations->GetLength(); ++i)
        {
            Ref<StateAnimation> entry = (*next->animations)[i];
            if (entry && entry->animation && entry->clipName)
                entry->animation->CrossFade(entry->clipName, entry->fadeLength);
        }
    }
    // Set last, since the stopping pass above still reads the old state.
    current = next;
}
}  // namespace Game
