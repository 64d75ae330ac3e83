/*
 * Groups three sprite references into one value that is replaced through plain accessors and
 * compared as a whole.
 */
#pragma once
// The sprites a selectable's sprite-swap transition shows for its highlighted, pressed and
// disabled states (none: the image's own sprite).
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Rendering/Sprite.h"

namespace ZelvoEngine::UI
{
struct SpriteState
{
    // Copying the struct copies the references, so a setter called on a copy leaves the original
    // as it was.
    MANAGED_VALUE_TYPE(SpriteState)
    managed::Ref<Sprite> m_HighlightedSprite;
    managed::Ref<Sprite> m_PressedSprite;
    managed::Ref<Sprite> m_DisabledSprite;

    managed::Ref<Sprite> get_highlightedSprite() const { return m_HighlightedSprite; }
    void set_highlightedSprite(managed::Ref<Sprite> value) { m_HighlightedSprite = std::move(value); }
    managed::Ref<Sprite> get_pressedSprite() const { return m_PressedSprite; }
    void set_pressedSprite(managed::Ref<Sprite> value) { m_PressedSprite = std::move(value); }
    managed::Ref<Sprite> get_disabledSprite() const { return m_DisabledSprite; }
    void set_disabledSprite(managed::Ref<Sprite> value) { m_DisabledSprite = std::move(value); }

    // Compares which sprite objects are referenced, not what they show: two separate sprites with
    // the same picture differ, while two states with no sprites are equal.
    bool operator==(const SpriteState& other) const
    {
        return m_HighlightedSprite.Get() == other.m_HighlightedSprite.Get() && m_PressedSprite.Get() == other.m_PressedSprite.Get() &&
               m_DisabledSprite.Get() == other.m_DisabledSprite.Get();
    }
};
}  // namespace ZelvoEngine::UI
