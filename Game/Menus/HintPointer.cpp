/*
 * Places, shows, presses and releases the hint's hand and keeps its marker and press mark in step
 * with it. Hint steps call SetPosition, SetVisible, Press and Release, while Update advances the
 * clock that Press restarts, hides the press mark and turns the marker. The marker and the press
 * mark may be null; the hand may not, since it is used unchecked.
 */
#include "Game/Menus/HintPointer.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::HintPointer, Game::kGameImage, "", "HintPointer")
{
    builder.Sealed();
    MANAGED_FIELD(hand);
    MANAGED_FIELD(pressMark);
    MANAGED_FIELD(marker);
    MANAGED_FIELD(pressTimer);
    MANAGED_FIELD(pressMarkShown);
    MANAGED_FIELD(pressed);
    MANAGED_METHOD(set_Pressed);
    MANAGED_METHOD(SetPosition);
    MANAGED_METHOD(SetVisible);
    MANAGED_METHOD(Press);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(Update);
}

namespace Game
{
using ZelvoEngine::Vector3;

namespace
{
void ScaleUniformly(const managed::Ref<ZelvoEngine::GameObject>& object, float scale)
{
    object->get_transform()->set_localScale(Vector3(scale, scale, scale));
}
}  // namespace

HintPointer::HintPointer(managed::Ref<ZelvoEngine::GameObject> handObject, managed::Ref<ZelvoEngine::GameObject> pressMarkObject,
                         managed::Ref<ZelvoEngine::GameObject> markerObject)
    : hand(std::move(handObject)), pressMark(std::move(pressMarkObject)), marker(std::move(markerObject))
{
    ScaleUniformly(hand, 0);
}

void HintPointer::SetPosition(Vector3 position)
{
    hand->get_transform()->set_position(position);
    // The marker sits 2.75 below and 0.25 right of the hand: a hand at (1, 2, 0) puts it at (1.25,
    // -0.75, 0).
    if (marker)
        marker->get_transform()->set_position(position - 2.75f * Vector3::get_up() + 0.25f * Vector3::get_right());
}

void HintPointer::SetVisible(bool visible)
{
    hand->SetActive(visible);
    if (marker)
        marker->SetActive(visible);
    // Showing the hand again does not bring the press mark back; only Press does.
    if (!visible && pressMark)
        pressMark->SetActive(false);
}

void HintPointer::Press()
{
    pressTimer = 0;
    pressMarkShown = true;
    if (pressMark)
    {
        pressMark->SetActive(true);
        pressMark->get_transform()->set_position(hand->get_transform()->get_position());
    }
    ScaleUniformly(hand, kPressedScale);
    if (Callback* callback = pressed.Get())
        callback->Invoke();
}

void HintPointer::Release() { ScaleUniformly(hand, kReleasedScale); }

void HintPointer::Update()
{
    const float dt = ZelvoEngine::Time::get_deltaTime();
    pressTimer += dt;
    // The flag lets the mark be hidden once per press. With frames of 0.2 seconds it goes on the
    // third update, at 0.6.
    if (pressMarkShown && pressTimer >= kPressMarkSeconds)
    {
        pressMarkShown = false;
        if (pressMark)
            pressMark->SetActive(false);
    }
    if (marker)
        marker->get_transform()->Rotate(Vector3(0, 0, 1), -dt, ZelvoEngine::Space::World);
}
}  // namespace Game
