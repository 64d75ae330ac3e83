#pragma once
// SpeechBubbleButton: a clickable object that spawns one speech bubble with its text over itself
// (or its anchor); a click while its bubble lives does nothing.
#include "Game/MenusTwo/SpeechBubble.h"

namespace Game
{
class SpeechBubbleButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SpeechBubbleButton, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kClickMessage = "OnClick";
    static constexpr const char* kDefaultTextKey = "hint_default";

    bool BindOnStart = false;
    managed::Ref<managed::String> Text = managed::String::FromUtf8(kDefaultTextKey);
    managed::Ref<ZelvoEngine::Transform> Anchor;
    managed::Ref<SpeechBubble> CurrentBubble;

    void Start();
    void OnClick();
};
}  // namespace Game
