/*
 * Spawns a speech bubble on a click and keeps it in CurrentBubble, which blocks further clicks
 * while it is set. Start can hook the click up through a UiWidget; OnClick then does the spawning.
 */
#include "Game/MenusTwo/SpeechBubbleButton.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::SpeechBubbleButton, Game::kGameImage, "", "SpeechBubbleButton")
{
    MANAGED_FIELD(BindOnStart);
    MANAGED_FIELD(Text);
    MANAGED_FIELD(Anchor);
    MANAGED_FIELD(CurrentBubble);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnClick);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

void SpeechBubbleButton::Start()
{
    if (!BindOnStart)
        return;
    // The button's own widget wins. The parent's is tried only when there is none, and a root
    // object has no parent to ask.
    Ref<UiWidget> widget = GetComponent<UiWidget>();
    if (!widget && get_transform()->get_parent())
        widget = get_transform()->get_parent()->GetComponent<UiWidget>();
    if (!widget)
        return;
    widget->set_enabled(true);
    // kClickMessage spells the name that OnClick is registered under, so the two must be renamed
    // together.
    LevelButton::BindingOf(widget)->Bind(Ref<SpeechBubbleButton>(this), String::FromUtf8(kClickMessage));
}

void SpeechBubbleButton::OnClick()
{
    if (CurrentBubble)
        return;
    Ref<GameObject> bubble = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(
        SceneRefs::GetGameData()->speechBubblePrefab.Get(), get_transform()->get_position(), ZelvoEngine::Quaternion::get_identity()));
    // The prefab must carry a SpeechBubble, since the result is used unchecked.
    CurrentBubble = bubble->GetComponent<SpeechBubble>();
    CurrentBubble->set_Text(Text);
    CurrentBubble->set_Target(Anchor ? Anchor : get_transform());
}
}  // namespace Game
