#pragma once
// StoryStrip: a story screen of picture panels that, one by one, enter from the right, fade in while
// sliding to the left edge, then fade out and go as the next one enters; the last one stays. Sound
// cues play along on the strip's own clock. The continue button shows at once on a second visit,
// otherwise when the finger first lifts, and leads on by the strip's mode; the screen is then
// marked seen for the level. Its Back button and the back key close the story's page when it is
// open, else return to the screen the story was started from.
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class StoryStripPanel final : public managed::Object
{
    MANAGED_CLASS(StoryStripPanel, managed::Object)
public:
    managed::Ref<ZelvoEngine::GameObject> panel;
    float scrollSpeed = 2.0f;
    float fadeSpeed = 1.0f;
};

class StoryStripSoundCue final : public managed::Object
{
    MANAGED_CLASS(StoryStripSoundCue, managed::Object)
public:
    float time = 0;
    managed::Ref<ZelvoEngine::GameObject> sound;
    float volume = 1.0f;
};

class StoryStrip : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StoryStrip, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kSeenSuffix = "_storySeen";
    static constexpr const char* kColourProperty = "_Color";
    static constexpr const char* kChapterKey = "story_chapter";
    static constexpr const char* kInfoShownEvent = "StoryInfoShown";
    static constexpr const char* kInfoHiddenEvent = "StoryInfoHidden";
    static constexpr const char* kInfoEventKey = "screen";
    static constexpr const char* kInfoEventValue = "story";
    static constexpr float kNarrowShift = 2.5f;
    static constexpr int32_t kBackKey = 27;

    managed::Ref<ZelvoEngine::GameObject> startSound;
    managed::Ref<ZelvoEngine::GameObject> continueButton;
    float endX = 0;
    float startX = 0;
    int32_t cueIndex = 0;
    float elapsed = 0;
    managed::Ref<managed::List<managed::Ref<StoryStripPanel>>> panels = managed::New<managed::List<managed::Ref<StoryStripPanel>>>();
    int32_t continueMode = 0;
    managed::Ref<managed::List<managed::Ref<StoryStripSoundCue>>> soundCues =
        managed::New<managed::List<managed::Ref<StoryStripSoundCue>>>();
    int32_t currentPanel = 0;
    managed::Ref<ZelvoEngine::GameObject> infoPanel;

    managed::IEnumerator Start();
    void Update();
    void OnEnable();
    void OnDisable();
    void OnContinue();
    void OnBack();
    void OnButtonEvent(int32_t code);
    void OnOpenLink();
    void OnShowInfo();
    void OnHideInfo();
    managed::IEnumerator ScrollPanels();
    float PanelDuration(int32_t index);
    void PlayDueCues();
    static void SetChildrenAlpha(managed::Ref<StoryStripPanel> panel, bool activate, float alpha);
    static void LogInfoEvent(managed::Ref<managed::String> eventName, managed::Ref<managed::String> value);
    // The seen flag's key for the level shown.
    static managed::Ref<managed::String> SeenKey();

private:
    static float PanelWidth(const managed::Ref<StoryStripPanel>& panel);
    static void SetPanelAlpha(const managed::Ref<ZelvoEngine::GameObject>& object, float alpha);
};
}  // namespace Game
