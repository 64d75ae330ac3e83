#pragma once
// IButtonListener: what a push button reports its events to (a containing grid of buttons, or a
// menu), each with the button's id.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class PushButton;

class IButtonListener
{
    MANAGED_INTERFACE(IButtonListener)
public:
    virtual void OnButtonSelected(managed::Ref<PushButton> button, int32_t id) = 0;
    virtual void OnButtonPressed(managed::Ref<PushButton> button, int32_t id) = 0;
    virtual void OnButtonClicked(managed::Ref<PushButton> button, int32_t id) = 0;
    // Released away from the button: where, in world units.
    virtual void OnButtonDropped(managed::Ref<PushButton> button, int32_t id, ZelvoEngine::Vector3 position) = 0;
};
}  // namespace Game
