/*
 * Keeps one of two child objects active and the other inactive. Awake looks both up by name, and
 * Show repeats that lookup only while neither has been found.
 */
#include "Game/MenusTwo/TwoStateSwitch.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::TwoStateSwitch, Game::kGameImage, "", "TwoStateSwitch")
{
    MANAGED_FIELD(selectedObject);
    MANAGED_FIELD(unselectedObject);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(SetSelected);
    MANAGED_METHOD(SetUnselected);
    MANAGED_METHOD(IsSelected);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

namespace
{
// A missing child gives an empty Ref, which is why Show and IsSelected test each look before using
// it; a switch with only one look still works.
Ref<GameObject> SwitchChildNamed(const Ref<ZelvoEngine::Transform>& parent, const char* name)
{
    Ref<ZelvoEngine::Transform> child = parent->Find(managed::String::FromUtf8(name));
    return child ? child->get_gameObject() : Ref<GameObject>();
}
}  // namespace

void TwoStateSwitch::Awake()
{
    selectedObject = SwitchChildNamed(get_transform(), kSelectedChild);
    unselectedObject = SwitchChildNamed(get_transform(), kUnselectedChild);
}

// Reads the child's own active flag, so a selected switch under an inactive parent still answers
// true.
bool TwoStateSwitch::IsSelected() { return selectedObject && selectedObject->get_activeSelf(); }

void TwoStateSwitch::Show(bool selected)
{
    // A switch that was never woken (a dot made inactive) finds its looks now.
    if (!selectedObject && !unselectedObject)
        Awake();
    if (selectedObject)
        selectedObject->SetActive(selected);
    if (unselectedObject)
        unselectedObject->SetActive(!selected);
}
}  // namespace Game
