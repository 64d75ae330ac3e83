/*
 * Turns one feature slot's value into what the object shows. Start caches the components and
 * subscribes Apply to FeatureVisibility, while Refresh pulls the slot's current value on demand
 * and hands it to the same Apply. Apply works on the cached components, so before Start it finds
 * no renderer, collider or child to switch. OnDestroy ends the subscription.
 */
#include "Game/Menus/VisibilityListener.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/FeatureVisibility.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::VisibilityListener, Game::kGameImage, "", "VisibilityListener")
{
    MANAGED_FIELD(Slot);
    MANAGED_FIELD(Invert);
    MANAGED_FIELD(DeactivateWhenHidden);
    MANAGED_FIELD(CachedRenderer);
    MANAGED_FIELD(CachedCollider);
    MANAGED_FIELD(CachedTransform);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(Apply);
}

namespace Game
{
using managed::Ref;

namespace
{
// Start and OnDestroy both build their handler here, so the one removed names the same object and
// method as the one added.
Ref<FeatureListener> Handler(VisibilityListener* self)
{
    return FeatureListener::FromMethod(Ref<VisibilityListener>(self), &VisibilityListener::Apply);
}
}  // namespace

void VisibilityListener::Start()
{
    // Cached before the slot is checked, so a direct call of Apply still works on an object whose
    // slot is refused.
    CachedRenderer = get_renderer();
    CachedCollider = get_collider();
    CachedTransform = get_transform();
    if (!FeatureVisibility::IsSlot(Slot))
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8("VisibilityListener on '" + get_gameObject()->get_name()->ToUtf8() +
                                                               "': feature slot " + std::to_string(Slot) +
                                                               " is outside 0 to 32; it is left alone."));
        return;
    }
    if (FeatureVisibility::get_IsInstantiated())
        FeatureVisibility::get_Instance()->AddListener(Handler(this), Slot);
}

void VisibilityListener::OnDestroy()
{
    if (FeatureVisibility::get_IsInstantiated() && FeatureVisibility::IsSlot(Slot))
        FeatureVisibility::get_Instance()->RemoveListener(Handler(this), Slot);
}

void VisibilityListener::Refresh()
{
    if (FeatureVisibility::get_IsInstantiated() && FeatureVisibility::IsSlot(Slot))
        Apply(FeatureVisibility::get_Instance()->Evaluate(Slot));
}

void VisibilityListener::Apply(bool value)
{
    // With Invert off, shown equals value; with Invert on, a value of true gives false and false
    // gives true.
    const bool shown = value != Invert;
    bool changed = false;
    if (CachedRenderer && CachedRenderer->get_enabled() != shown)
    {
        CachedRenderer->set_enabled(shown);
        changed = true;
    }
    bool colliderChanged = false;
    if (CachedCollider && CachedCollider->get_enabled() != shown)
    {
        CachedCollider->set_enabled(shown);
        colliderChanged = true;
    }
    // The children follow when the object's own renderer or collider has just switched, or when
    // there is no own renderer to compare with. If neither needed switching, a repeated value
    // leaves the children as they are, even one that was switched separately.
    if ((changed || !CachedRenderer || colliderChanged) && CachedTransform)
        for (int32_t i = 0; i < CachedTransform->get_childCount(); ++i)
            if (Ref<ZelvoEngine::Renderer> child = CachedTransform->GetChild(i)->get_renderer(); child && child->get_enabled() != shown)
                child->set_enabled(shown);
    if (!shown && DeactivateWhenHidden)
        get_gameObject()->SetActive(false);
}
}  // namespace Game
