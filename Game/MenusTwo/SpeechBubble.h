#pragma once
// SpeechBubble: a small text balloon that pops up over an object, follows it, keeps its body inside
// the right edge of the screen and closes as soon as the screen is touched.
#include "Game/Utility/TextLabel.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class SpeechBubble : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SpeechBubble, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kTailChild = "Tail";
    static constexpr const char* kBodyChild = "Body";
    static constexpr const char* kTextChild = "Text";
    static constexpr const char* kShowClip = "show";
    static constexpr const char* kHideClip = "hide";
    static constexpr float kHiddenScale = 0.001f;
    // Line lengths in characters: the character-wrapped languages, the others.
    static constexpr int32_t kCharacterWrapWidth = 13;
    static constexpr int32_t kWordWrapWidth = 24;
    // The tail moves only with the part of a shift beyond this.
    static constexpr float kTailSlack = 7.0f;

    managed::Ref<TextLabel> Label;
    managed::Ref<ZelvoEngine::TextMesh> Mesh;
    bool IsClosing = false;
    bool TextShown = false;
    managed::Ref<managed::String> Text = managed::String::Empty();
    // What fills the placeholders of the text's translation (a count, a name); null: none.
    managed::Ref<managed::Array<managed::Ref<managed::String>>> Arguments;
    managed::Ref<ZelvoEngine::Transform> Target;
    managed::Ref<ZelvoEngine::Camera> ViewCamera;
    managed::Ref<ZelvoEngine::Transform> Body;
    managed::Ref<ZelvoEngine::Transform> Tail;
    ZelvoEngine::Vector3 BodyStart;
    ZelvoEngine::Vector3 TailStart;

    void Awake();
    managed::IEnumerator Start();
    void Update();
    void SetText(managed::Ref<managed::String> text);
    void set_Text(managed::Ref<managed::String> text) { Text = std::move(text); }
    void set_Arguments(managed::Ref<managed::Array<managed::Ref<managed::String>>> values) { Arguments = std::move(values); }
    void set_Target(managed::Ref<ZelvoEngine::Transform> target) { Target = std::move(target); }
    void Close();
    // Moves the body (and beyond the slack the tail) left by a negative shift.
    void ApplyShift(float shift);

private:
    void KeepInsideScreen();
    managed::IEnumerator DestroyAfterHide();
};
}  // namespace Game
