/*
 * Plays a picture story on two tracks that run side by side: the ScrollPanels coroutine shows the
 * panels in turn and advances currentPanel, while Update keeps the elapsed clock and fires sound
 * cues from it. Start has to lay out the panels and set startX and endX before it launches
 * ScrollPanels, which reads them. OnContinue chooses the next screen by continueMode and sets the
 * flag that Start checks on the next visit to decide whether the continue button shows at once.
 */
#include "Game/Menus/StoryStrip.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PixelSprite.h"
#include "Game/Utility/ScreenUtil.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::StoryStripPanel, Game::kGameImage, "", "StoryStripPanel")
{
    builder.Serializable();
    MANAGED_FIELD(panel);
    MANAGED_FIELD(scrollSpeed);
    MANAGED_FIELD(fadeSpeed);
}

MANAGED_REGISTER(Game::StoryStripSoundCue, Game::kGameImage, "", "StoryStripSoundCue")
{
    builder.Serializable();
    MANAGED_FIELD(time);
    MANAGED_FIELD(sound);
    MANAGED_FIELD(volume);
}

MANAGED_REGISTER(Game::StoryStrip, Game::kGameImage, "", "StoryStrip")
{
    MANAGED_FIELD(startSound);
    MANAGED_FIELD(continueButton);
    MANAGED_FIELD(endX);
    MANAGED_FIELD(startX);
    MANAGED_FIELD(cueIndex);
    MANAGED_FIELD(elapsed);
    MANAGED_FIELD(panels);
    MANAGED_FIELD(continueMode);
    MANAGED_FIELD(soundCues);
    MANAGED_FIELD(currentPanel);
    MANAGED_FIELD(infoPanel);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnContinue);
    MANAGED_METHOD(OnBack);
    MANAGED_METHOD(OnButtonEvent);
    MANAGED_METHOD(OnOpenLink);
    MANAGED_METHOD(OnShowInfo);
    MANAGED_METHOD(OnHideInfo);
    MANAGED_METHOD(ScrollPanels);
    MANAGED_METHOD(PanelDuration);
    MANAGED_METHOD(PlayDueCues);
    MANAGED_METHOD(SetChildrenAlpha);
    MANAGED_METHOD(LogInfoEvent);
    MANAGED_METHOD(SeenKey);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Color;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Gives null when the prefab, its audio source or the sound player is missing, so callers must
// test the result before using it.
Ref<ZelvoEngine::AudioSource> PlayStorySound(const Ref<GameObject>& prefab)
{
    Ref<ZelvoEngine::AudioSource> source = prefab ? prefab->GetComponent<ZelvoEngine::AudioSource>() : Ref<ZelvoEngine::AudioSource>();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    return source && player ? player->PlayOneShotImpl(source) : Ref<ZelvoEngine::AudioSource>();
}

float ScreenAspect()
{
    return static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
}

// A panel entry that names no live object is passed over (scene data may leave one empty).
bool PanelLive(const Ref<StoryStripPanel>& entry) { return entry && entry->panel; }
}  // namespace

Ref<String> StoryStrip::SeenKey()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<String> level = context ? context->GetLevelNameOrLoaded() : ZelvoEngine::Application::get_loadedLevelName();
    // A level named Story1 gives the key Story1_storySeen. Start and OnContinue both build it
    // here, so the flag that is written is the one read back.
    return level + String::FromUtf8(kSeenSuffix);
}

float StoryStrip::PanelWidth(const Ref<StoryStripPanel>& entry)
{
    if (!PanelLive(entry))
        return 0;
    Ref<PixelSprite> sprite = entry->panel->GetComponent<PixelSprite>();
    return sprite ? sprite->GetLocalSize().x : 0.0f;
}

void StoryStrip::SetPanelAlpha(const Ref<GameObject>& object, float alpha)
{
    Ref<ZelvoEngine::Renderer> renderer = object->get_renderer();
    Ref<ZelvoEngine::Material> material = renderer ? managed::As<ZelvoEngine::Material>(renderer->get_material()) : nullptr;
    // The colour is overwritten with white, so a tint set on the material is lost; only the alpha
    // varies.
    if (material)
        material->SetColor(String::FromUtf8(kColourProperty), Color(1, 1, 1, alpha));
}

// With activate false the children keep their active state and just change alpha; nothing here
// turns one off. Only direct children are reached, not deeper levels.
void StoryStrip::SetChildrenAlpha(Ref<StoryStripPanel> entry, bool activate, float alpha)
{
    if (!PanelLive(entry))
        return;
    Ref<Transform> transform = entry->panel->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        Ref<GameObject> child = transform->GetChild(i)->get_gameObject();
        if (activate)
            child->SetActive(true);
        SetPanelAlpha(child, alpha);
    }
}

managed::IEnumerator StoryStrip::Start()
{
    // A reference held in the coroutine's own frame keeps the object reachable between
    // resumptions.
    Ref<StoryStrip> self(this);
    const float a = ScreenAspect();
    for (int32_t i = 0; i < panels->get_Count(); ++i)
    {
        Ref<StoryStripPanel> entry = panels->get_Item(i);
        if (!PanelLive(entry))
            continue;
        const float w = PanelWidth(entry);
        // startX comes to w / 2 - 6a and endX to w / 2 - 9, so they agree at an aspect of 1.5: a
        // panel 20 wide has both at 1. The fields are rewritten for each panel and keep the values
        // of the last live one.
        startX = w * 0.5f + a * -10.0f + a * 4.0f;
        endX = w * 0.5f - 15.0f + 6.0f;
        // The index serves as z, which gives each waiting panel its own depth.
        entry->panel->get_transform()->set_position(Vector3(startX, 0, static_cast<float>(i)));
        SetPanelAlpha(entry->panel, 0);
        SetChildrenAlpha(entry, false, 0);
    }
    if (continueButton)
    {
        continueButton->SetActive(ProgressStore::GetInt(SeenKey(), 0, ProgressStore::LocalStore, nullptr) == 1);
        if (ScreenUtil::IsAspectBelow(4, 3))
            continueButton->get_transform()->Translate(Vector3(-kNarrowShift, 0, 0));
    }
    StartCoroutine(ScrollPanels());
    co_yield Ref<managed::Object>();
    if (self->startSound && self->currentPanel == 0)
        PlayStorySound(self->startSound);
    // When currentPanel does not begin at 0, the clock is put forward by the length of the panels
    // passed over, so that cues for the later ones still fall in the right place.
    for (int32_t k = 0; k < self->currentPanel && k < self->panels->get_Count(); ++k)
        self->elapsed += self->PanelDuration(k);
}

// Estimates the seconds a panel is on show. With width 20, startX and endX both 1 and the default
// speeds, on a screen that is not narrow, t0 is -3 and the ratio 1: the slide takes 4 / 2 = 2 s
// and the two fades 2 / 1 = 2 s, 4 s in all.
float StoryStrip::PanelDuration(int32_t index)
{
    Ref<StoryStripPanel> entry = panels->get_Item(index);
    if (!entry)
        return 0;
    float t0 = -0.15f * PanelWidth(entry);
    if (ScreenUtil::IsAspectBelow(4, 3))
        t0 -= kNarrowShift;
    const float ratio = (startX - t0) / (endX - t0);
    // A panel that never moves (zero speed or a degenerate layout) takes only its fades.
    const float speed = ratio * entry->scrollSpeed;
    // When endX equals t0 the ratio is not finite, and the check turns that into a slide of 0
    // instead of spoiling the elapsed sum.
    const float slide = speed != 0 && std::isfinite(speed) ? std::fabs(startX - t0) / speed : 0.0f;
    return slide + (entry->fadeSpeed > 0 ? 2.0f / entry->fadeSpeed : 0.0f);
}

managed::IEnumerator StoryStrip::ScrollPanels()
{
    Ref<StoryStrip> self(this);
    float alpha = 0;
    while (true)
    {
        // Reached after the final entry, or at once for an empty list; the continue button then
        // appears even if the screen was never touched.
        if (self->currentPanel >= self->panels->get_Count())
        {
            if (self->continueButton)
                self->continueButton->SetActive(true);
            co_return;
        }
        Ref<StoryStripPanel> entry = self->panels->get_Item(self->currentPanel);
        const bool last = self->currentPanel == self->panels->get_Count() - 1;
        // Empty entries are passed without a yield, so a run of them costs no frame.
        if (!PanelLive(entry))
        {
            self->panels->set_Item(self->currentPanel, nullptr);
            ++self->currentPanel;
            continue;
        }
        const float w = PanelWidth(entry);
        float target = -0.15f * w;
        // Multiplying the speed by this ratio cancels startX out of the slide time, which becomes
        // (endX - target) / scrollSpeed. For width 20 and speed 2, a start at 1 covers 4 units at
        // 2 a second and a start at 2 covers 5 at 2.5, both in 2 s. The narrow shift comes
        // afterwards and leaves the ratio alone.
        const float ratio = (self->startX - target) / (self->endX - target);
        if (ScreenUtil::IsAspectBelow(4, 3))
            target -= kNarrowShift;
        Ref<Transform> transform = entry->panel->get_transform();
        // A panel that cannot move towards its target (a zero speed or ratio) stops where it is.
        while (entry->panel && transform->get_position().x > target)
        {
            const float dt = ZelvoEngine::Time::get_deltaTime();
            // The panel stands still until alpha reaches 1; the slide begins on the frame after
            // that.
            if (alpha < 1)
            {
                // A fade speed of zero or less makes the panel opaque at once, as adding nothing
                // would keep this loop waiting for ever.
                alpha = entry->fadeSpeed > 0 ? alpha + dt * entry->fadeSpeed : 1.0f;
                SetPanelAlpha(entry->panel, alpha);
                SetChildrenAlpha(entry, true, alpha);
            }
            else
            {
                const float step = ratio * entry->scrollSpeed * dt;
                // Written as a negated test so that NaN, which fails every comparison, also ends
                // the slide.
                if (!(step > 0) || !std::isfinite(step))
                    break;
                transform->set_position(transform->get_position() - Vector3(1, 0, 0) * step);
            }
            co_yield managed::New<ZelvoEngine::WaitForEndOfFrame>();
        }
        // The panel may have been destroyed during a yield, so it is tested again before its
        // transform is used.
        if (!entry->panel)
        {
            ++self->currentPanel;
            continue;
        }
        // Takes off the overshoot of the final step and sets z to 0. It also applies when the
        // slide was broken off above.
        transform->set_position(Vector3(target, 0, 0));
        if (last)
        {
            // Only the list entry is cleared and the object is left alone, so the final panel
            // stays on screen; the next pass then ends the coroutine.
            self->panels->set_Item(self->currentPanel, nullptr);
            ++self->currentPanel;
            continue;
        }
        // Ends with alpha at or just under 0, which is where the fade-in of the next panel picks
        // up.
        while (alpha > 0 && entry->fadeSpeed > 0)
        {
            alpha -= ZelvoEngine::Time::get_deltaTime() * entry->fadeSpeed;
            SetPanelAlpha(entry->panel, alpha);
            SetChildrenAlpha(entry, false, alpha);
            co_yield managed::New<ZelvoEngine::WaitForEndOfFrame>();
        }
        ZelvoEngine::Object::Destroy(entry->panel.Get());
        self->panels->set_Item(self->currentPanel, nullptr);
        ++self->currentPanel;
    }
}

void StoryStrip::Update()
{
    Ref<InputState> input = InputRouter::GetActiveInput();
    if (input && input->up && continueButton)
        continueButton->SetActive(true);
    // Cues are checked before the clock advances, so one at time 0 is due on the very first frame.
    PlayDueCues();
    elapsed += ZelvoEngine::Time::get_deltaTime();
}

// Starts at most one cue per call and looks only at the one at cueIndex, so the list has to be in
// time order: a cue at 2 s placed behind one at 5 s waits until after 5 s. Cues due together play
// on successive frames.
void StoryStrip::PlayDueCues()
{
    if (cueIndex >= soundCues->get_Count())
        return;
    Ref<StoryStripSoundCue> cue = soundCues->get_Item(cueIndex);
    if (cue && elapsed < cue->time)
        return;
    if (cue)
        if (Ref<ZelvoEngine::AudioSource> source = PlayStorySound(cue->sound))
            source->set_volume(cue->volume);
    // Moves on even when the cue is empty or no sound could be played, so a bad entry cannot hold
    // up the rest.
    ++cueIndex;
}

void StoryStrip::OnContinue()
{
    Ref<String> key = SeenKey();
    // Read before the flag is set at the end, otherwise the first visit would already count as a
    // repeat.
    const bool seen = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr) == 1;
    Ref<LevelContext> context = LevelContext::get_Instance();
    switch (continueMode)
    {
    case 0:
        if (seen)
            LevelContext::LoadNamedScene(context ? context->get_ReturnScene() : String::Empty(), true);
        else if (context)
            context->StartLevel(0);
        break;
    case 1:
        LevelContext::LoadFixedScene(true);
        break;
    case 2:
        if (context)
            context->StartLevel(context->get_LevelPosition());
        break;
    case 3:
        if (!context)
            break;
        // Any one of these sends the player back instead of on. With 10 levels in the episode, a
        // next position of 10 is past the end, as 9 is the last that passes.
        if (context->get_ReturnFlag() ||
            (GameConfig::get_FlagC() && ProgressStore::GetInt(String::FromUtf8(kChapterKey), 0, ProgressStore::LocalStore, nullptr) != 3) ||
            context->NextLevelPosition() >= context->get_EpisodeLevelCount())
            LevelContext::LoadNamedScene(context->get_ReturnScene(), true);
        else
            context->PlayNextEpisodeLevel();
        break;
    default:
        break;
    }
    // Reached from each mode, including unknown ones that load nothing, so pressing continue marks
    // the story as seen in every case.
    ProgressStore::SetInt(key, 1, ProgressStore::LocalStore);
}

void StoryStrip::OnEnable()
{
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<StoryStrip>(this), &StoryStrip::OnButtonEvent));
}

void StoryStrip::OnDisable()
{
    // Removal depends on this new handler being equal to the one OnEnable added, so both must name
    // the same object and method.
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<StoryStrip>(this), &StoryStrip::OnButtonEvent));
}

void StoryStrip::OnButtonEvent(int32_t code)
{
    if (code == kBackKey)
        OnBack();
}

void StoryStrip::OnBack()
{
    // An open info panel takes the back action for itself: the first press closes it and a second
    // leaves the screen.
    if (infoPanel && infoPanel->get_activeSelf())
    {
        OnHideInfo();
        return;
    }
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Without a level context the name stays null and the fixed scene is loaded, so there is a way
    // out in that case too.
    Ref<String> returnScene = context ? context->get_ReturnScene() : nullptr;
    if (managed::IsNullOrEmpty(returnScene))
        LevelContext::LoadFixedScene(true);
    else
        LevelContext::LoadNamedScene(returnScene, true);
}

void StoryStrip::OnOpenLink() { GameConfig::OpenLink(22); }

void StoryStrip::OnShowInfo()
{
    // With this flag set the panel is not opened and no event is logged.
    if (GameConfig::get_FlagC())
        return;
    if (infoPanel)
        infoPanel->SetActive(true);
    LogInfoEvent(String::FromUtf8(kInfoShownEvent), String::FromUtf8(kInfoEventValue));
}

void StoryStrip::OnHideInfo()
{
    if (infoPanel)
        infoPanel->SetActive(false);
    // Logged whether or not a panel is assigned, so the event records the request to hide, not a
    // visible change.
    LogInfoEvent(String::FromUtf8(kInfoHiddenEvent), String::FromUtf8(kInfoEventValue));
}

void StoryStrip::LogInfoEvent(Ref<String> eventName, Ref<String> value)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->Add(String::FromUtf8(kInfoEventKey), value);
    AnalyticsReporter::LogEvent(eventName, parameters);
}
}  // namespace Game
