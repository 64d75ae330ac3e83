#pragma once
// UnlockProgressPopup: in the mode that opens an episode's levels step by step, the pop-up that tells
// how far the next group of levels is. Its labels carry tokens for the number of regular levels open
// and the number open after the next step; they are filled whenever a label inside it gets its text.
// TextTokenFiller fills the title token alone, for any text.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class UnlockProgressPopup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(UnlockProgressPopup, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPrefabPath = "Popups/UnlockProgressPopup";
    static constexpr const char* kInstanceName = "UnlockProgressPopup";
    static constexpr const char* kCameraTag = "InterfaceCamera";
    static constexpr float kCameraDistance = 5.0f;
    // Levels still closed below this many: the pop-up shows its last step.
    static constexpr int32_t kFinalStepRange = 10;
    static constexpr int32_t kStepSize = 9;
    // Children of the default content hidden for the last step, the one shown in their place and the
    // two shown besides.
    static constexpr const char* kDefaultContent[6] = {"StepTitle", "StepText", "StepRange", "StepArrow", "StepIcon", "StepNote"};
    static constexpr const char* kFinalContent = "FinalStep";
    static constexpr const char* kFinalExtras[2] = {"FinalTitle", "FinalIcon"};
    // Any text with a token carries its opening brace.
    static constexpr const char* kMarker = "{";
    static constexpr const char* kOpenToken = "{open}";
    static constexpr const char* kTargetToken = "{target}";
    static constexpr const char* kRangeSeparator = "-";
    static constexpr const char* kRangePrefix = "levels ";
    static constexpr const char* kSinglePrefix = "level ";
    static constexpr const char* kTitleChild = "Title";
    static constexpr const char* kTitleToken = "{title}";
    // The store layout: a child whose extra child shows below the text.
    static constexpr const char* kLayoutChild = "Layout";
    static constexpr const char* kLayoutExtra = "StoreBadge";
    static constexpr const char* kLayoutStretched = "Frame";
    static constexpr const char16_t* kLayoutStore = u"store-a";

    bool isEmbedded = false;

    static managed::Ref<ZelvoEngine::GameObject> Create();

    void OnEnable();
    void OnDisable();
    void OnButtonEvent(int32_t code);
    void OnBackPressed(int32_t code);
    void Close();
    void OnLabelTextChanged(managed::Ref<ZelvoEngine::GameObject> label);
    // The text label's message after it set a text.
    void OnTextLabelChanged(managed::Ref<ZelvoEngine::GameObject> label) { OnLabelTextChanged(std::move(label)); }

    // The label's title token filled from the named child below `owner`.
    static void FillTitle(const managed::Ref<ZelvoEngine::GameObject>& owner, const managed::Ref<ZelvoEngine::GameObject>& label);
    // The text with its tokens filled for that many levels open of an episode of that many.
    static managed::Ref<managed::String> FillCounts(managed::Ref<managed::String> text, int32_t open, int32_t levels);
    static bool HasMarker(const managed::Ref<ZelvoEngine::GameObject>& label);
};

class TextTokenFiller : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TextTokenFiller, ZelvoEngine::MonoBehaviour)
public:
    void OnLabelTextChanged(managed::Ref<ZelvoEngine::GameObject> label);
    void OnTextLabelChanged(managed::Ref<ZelvoEngine::GameObject> label) { OnLabelTextChanged(std::move(label)); }
};
}  // namespace Game
