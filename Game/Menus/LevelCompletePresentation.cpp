// LevelCompleteScreen's timed presentation: the coroutines that the result pass starts with their
// delays, the button bar's layout, and the way back from the goal-info view.
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TransformSearch.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/Menus/StarRevealEffect.h"
#include "Game/Menus/TimedRewardPanel.h"
#include "Game/Services/SpecialLevelBundle.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "Game/MenusTwo/GoalRow.h"
// The grid's header needs the page dot class whole.
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/Utility/LevelChallenge.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Animation/WrapMode.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Slide speeds are fractions of the way per second: 1 / 0.3 covers the whole way in 0.3 seconds,
// and the bar's 4 in a quarter of a second.
constexpr float kShowPanelSpeed = 1.0f / 0.3f;
constexpr float kShowBarSpeed = 4.0f;
constexpr float kShowTitleLowering = 1.6f;
constexpr float kShowTitleLeaving = 12.5f;
// Scaled by the frame time in ShakeCamera: at 60 frames a second one step moves the camera holder
// by at most 16 / 60, about 0.27 units.
constexpr float kShowShakeMagnitude = 16.0f;
// A star reveal: a queued one starts a moment after its turn; the star's clip plays, then its
// sound, shake and particles, then the row pops and the shake ends.
constexpr float kQueuedRevealDelay = 0.25f;
constexpr float kStarClipSeconds = 0.5f;
constexpr float kStarParticlesSeconds = 0.1f;
constexpr float kRowPopSeconds = 0.2f;
// The star badge: its show clip, its particles, and the three-star badge's clip before its
// particles repeat.
constexpr float kBadgeShowSeconds = 0.65f;
constexpr float kBadgeParticlesSeconds = 0.1f;
constexpr float kBadgeShineSeconds = 0.73f;
constexpr float kBadgeParticlesRepeat = 0.7f;
// An unlock pop-up comes a second after the reveals, with half a second more on either side of it
// in the running delay; the bonus pop-up's locked look and its opening take these each.
constexpr float kPopupAfterReveals = 1.0f;
constexpr float kPopupPause = 0.5f;
constexpr float kBonusStepSeconds = 0.75f;
const Vector3 kShowBadgePlace(0.0f, 0.345f, 0.0f);
const char* const kShowCutsceneMessage = "PlayCutscene";
const char* const kShowAlternateCutsceneMessage = "PlayAlternateCutscene";
const char* const kShowContentMessage = "GoToLevelSelect";
const char* const kShowBonusMessage = "PlayLevel";
// Joins an episode's scene name and a bonus level's label in the unlock report; the two suffixes
// below are added to a scene name to make a progress key.
const char* const kShowBonusSeparator = "_";
const char* const kShowOfferedSuffix = "_offered";
const char* const kShowMasteredSuffix = "_mastered";

Ref<String> ShowText(const char* text) { return String::FromUtf8(text); }

Ref<managed::Object> ShowWait(float seconds) { return Ref<managed::Object>(managed::New<ZelvoEngine::WaitForSeconds>(seconds)); }

// Searches the whole tree below root by name. A missing root or name gives null, which the helpers
// below accept, so a screen without some object simply skips that step.
Ref<GameObject> FindShown(const Ref<Transform>& root, const char* name)
{
    Ref<Transform> found = root ? TransformSearch::FindDeep(root, ShowText(name)) : nullptr;
    return found ? found->get_gameObject() : nullptr;
}

void PlayShowClip(const Ref<GameObject>& target, const char* clip)
{
    if (Ref<ZelvoEngine::Animation> animation = target ? target->GetComponent<ZelvoEngine::Animation>() : nullptr)
        animation->Play(ShowText(clip));
}

void PlayShowParticles(const Ref<GameObject>& root)
{
    if (!root)
        return;
    // Passing true takes in particle systems on inactive children as well.
    auto systems = root->GetComponentsInChildren<ZelvoEngine::ParticleSystem>(true);
    for (int32_t i = 0; i < systems->GetLength(); ++i)
        systems->Data()[i]->Play();
}

void EnableShownRenderer(const Ref<GameObject>& target, bool enabled)
{
    if (Ref<ZelvoEngine::Renderer> renderer = target ? target->GetComponent<ZelvoEngine::Renderer>() : nullptr)
        renderer->set_enabled(enabled);
}


// The pop-up's two looping objects play their idle clip over and over.
void LoopPopupClips(const Ref<GameObject>& popup)
{
    for (const char* name : LevelCompleteScreen::kLoopNames)
        if (Ref<GameObject> looping = popup ? FindShown(popup->get_transform(), name) : nullptr)
            if (Ref<ZelvoEngine::Animation> animation = looping->GetComponent<ZelvoEngine::Animation>())
            {
                // The wrap mode is set before Play so that the clip loops from its first run.
                animation->set_wrapMode(ZelvoEngine::WrapMode::Loop);
                animation->Play(ShowText(LevelCompleteScreen::kLoopClip));
            }
}

void PlayShowSound(const Ref<ZelvoEngine::AudioSource>& sound)
{
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (player && sound)
        player->PlayOneShot(sound);
}


// Points the widget's press at a method of the screen by name. A null argument picks the binding
// without one; a missing widget or binding leaves the button as it was.
void BindShownWidget(const Ref<GameObject>& target, const Ref<ZelvoEngine::Component>& screen, const char* message,
                const Ref<managed::Object>& argument)
{
    Ref<UiWidget> widget = target ? target->GetComponent<UiWidget>() : nullptr;
    if (!widget || !widget->get_Binding())
        return;
    if (argument)
        widget->get_Binding()->Bind(screen, ShowText(message), argument);
    else
        widget->get_Binding()->Bind(screen, ShowText(message));
}

// Switches off every collider under `root` that is on, adding it to `held`.
void HoldColliders(const Ref<GameObject>& root, std::vector<Ref<ZelvoEngine::Collider>>& held)
{
    // Only colliders on active objects are returned, so a button shown later is found only by a
    // later call; ShowButtonBar therefore calls this on every step. Colliders already off are not
    // recorded and so are not switched on afterwards.
    Ref<managed::Array<Ref<ZelvoEngine::Collider>>> colliders = root ? root->GetComponentsInChildren<ZelvoEngine::Collider>(false) : nullptr;
    for (int32_t i = 0; colliders && i < colliders->GetLength(); ++i)
        if (Ref<ZelvoEngine::Collider> collider = (*colliders)[i]; collider && collider->get_enabled())
        {
            collider->set_enabled(false);
            held.push_back(collider);
        }
}
}  // namespace

// Moves target between two places over 1 / speed seconds. The places are copies, so a caller may
// change its fields while the slide runs. It ends early if the target goes away.
managed::IEnumerator LevelCompleteScreen::Slide(Ref<GameObject> target, Vector3 from, Vector3 to, float speed)
{
    float t = 0;
    while (target)
    {
        // Capping t at 1 makes the last step land exactly on the end place even when a long frame
        // overshoots it.
        t = std::min(t + ZelvoEngine::Time::get_deltaTime() * speed, 1.0f);
        target->get_transform()->set_position(Vector3::Slerp(from, to, t));
        // The yield comes before the end test, so the final place stays for a frame before the
        // caller goes on.
        co_yield Ref<managed::Object>();
        if (t >= 1)
            co_return;
    }
}

managed::IEnumerator LevelCompleteScreen::SlideInGoalsPanel(float delay)
{
    // The coroutine's frame holds this reference so that the screen object stays alive while the
    // coroutine is suspended; the other coroutines that use members do the same.
    Ref<LevelCompleteScreen> self(this);
    co_yield ShowWait(delay);
    managed::IEnumerator slide = Slide(goalsPanel, goalsPanelHidden, goalsPanelHome, kShowPanelSpeed);
    // The inner slide is stepped by hand and its yields are passed on, so it runs as part of this
    // coroutine and the next statement waits for it to end.
    while (slide->MoveNext())
        co_yield slide->get_Current();
}

// Slides the title in after firstWait, keeps it for secondWait, then slides it out downwards and
// releases the banners that were held for it.
managed::IEnumerator LevelCompleteScreen::ShowTitleBanner(float firstWait, float secondWait)
{
    Ref<LevelCompleteScreen> self(this);
    co_yield ShowWait(firstWait);
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // The banner comes to rest 1.6 lower on a timed level, and also when there is no director to
    // ask. The home place is changed only for this slide and restored after it.
    const bool lowered = !director || LevelResultStore::IsTimedLevel(director);
    if (lowered)
        titleBannerHome.y -= kShowTitleLowering;
    managed::IEnumerator in = Slide(titleBanner, titleBannerHidden, titleBannerHome, kShowPanelSpeed);
    while (in->MoveNext())
        co_yield in->get_Current();
    if (lowered)
        titleBannerHome.y += kShowTitleLowering;
    co_yield ShowWait(secondWait);
    // The two place fields are reused as the ends of the leaving slide: with a home y of 5 it runs
    // from 5 to -7.5. Afterwards they no longer hold the places the screen was set up with.
    titleBannerHidden = titleBannerHome;
    titleBannerHome.y -= kShowTitleLeaving;
    managed::IEnumerator out = Slide(titleBanner, titleBannerHidden, titleBannerHome, kShowPanelSpeed);
    while (out->MoveNext())
        co_yield out->get_Current();
    HoldBannersForTitle(false);
}

managed::IEnumerator LevelCompleteScreen::RevealStar(Ref<GoalRow> row, Ref<GameObject> slot, bool animate,
                                                     Ref<ZelvoEngine::AudioSource> sound, Ref<String> clip, float delay)
{
    Ref<LevelCompleteScreen> self(this);
    // Without animation the star appears at once: the delay, sound, shake and row pop are all left
    // out.
    if (!animate)
    {
        slot->SetActive(true);
        co_return;
    }
    co_yield ShowWait(delay);
    // The turn's delay has already passed, so the reveal is given 0 and starts immediately, within
    // this coroutine.
    managed::IEnumerator reveal = PlayStarReveal(row, slot, sound, clip, 0);
    while (reveal->MoveNext())
        co_yield reveal->get_Current();
}

managed::IEnumerator LevelCompleteScreen::QueueStarReveal(Ref<GoalRow> row, Ref<GameObject> slot, Ref<ZelvoEngine::AudioSource> sound,
                                                          Ref<String> clip, float delay)
{
    Ref<LevelCompleteScreen> self(this);
    co_yield ShowWait(delay);
    // Started as a coroutine of its own, so this one ends at its turn while the reveal runs on
    // after a further quarter of a second.
    StartCoroutine(PlayStarReveal(row, slot, sound, clip, kQueuedRevealDelay));
}

// The shared reveal sequence. Counted from the end of delay, the clip starts at 0, sound, shake
// and particles at 0.5 seconds, the row pops at 0.6 and the shake stops at 0.8.
managed::IEnumerator LevelCompleteScreen::PlayStarReveal(Ref<GoalRow> row, Ref<GameObject> slot, Ref<ZelvoEngine::AudioSource> sound,
                                                         Ref<String> clip, float delay)
{
    Ref<LevelCompleteScreen> self(this);
    if (delay > 0)
        co_yield ShowWait(delay);
    slot->SetActive(true);
    if (Ref<ZelvoEngine::Animation> animation = slot->GetComponent<ZelvoEngine::Animation>())
        animation->Play(clip);
    co_yield ShowWait(kStarClipSeconds);
    PlayShowSound(sound);
    StartCoroutine(ShakeCamera(kShowShakeMagnitude));
    PlayShowParticles(slot);
    co_yield ShowWait(kStarParticlesSeconds);
    if (row)
        row->Pop();
    co_yield ShowWait(kRowPopSeconds);
    // ShakeCamera tests this flag each frame and puts the camera holder back when it is cleared,
    // so the shake lasts about 0.3 seconds. The flag belongs to the screen, not to one reveal.
    shaking = false;
}

managed::IEnumerator LevelCompleteScreen::ShakeCamera(float magnitude)
{
    Ref<LevelCompleteScreen> self(this);
    Ref<GameObject> holder = GameObject::Find(ShowText(kCameraHolderName));
    // Without a camera holder there is nothing to shake; the flag is left as it was.
    if (!holder)
        co_return;
    shaking = true;
    // The offsets below add up from frame to frame, so the holder drifts; only this saved place
    // can bring it back exactly.
    const Vector3 saved = holder->get_transform()->get_position();
    while (holder)
    {
        if (!shaking)
        {
            holder->get_transform()->set_position(saved);
            co_return;
        }
        // A random point in the unit circle, scaled by magnitude and then by the frame time, so
        // the size of a step follows the frame's length.
        const ZelvoEngine::Vector2 offset = ZelvoEngine::Random::get_insideUnitCircle() * magnitude;
        const float dt = ZelvoEngine::Time::get_deltaTime();
        holder->get_transform()->set_position(holder->get_transform()->get_position() + Vector3(offset.x * dt, offset.y * dt, 0));
        co_yield Ref<managed::Object>(managed::New<ZelvoEngine::WaitForEndOfFrame>());
    }
}

managed::IEnumerator LevelCompleteScreen::PlayStarCountJingle(Ref<ZelvoEngine::AudioSource> sound, float delay)
{
    Ref<LevelCompleteScreen> self(this);
    co_yield ShowWait(delay);
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (player && sound)
        if (Ref<ZelvoEngine::AudioSource> playing = player->PlayAttached(sound, get_transform()))
            jingleObject = playing->get_gameObject();
}

managed::IEnumerator LevelCompleteScreen::ShowStarBadge(int32_t stars, bool animate, float delay)
{
    Ref<LevelCompleteScreen> self(this);
    const Ref<Transform> root = get_transform();
    Ref<GameObject> badges[4];
    // The badge objects are looked up before the wait. Position 0 is the base, and positions 1 to
    // 3 match the number of stars.
    for (int32_t i = 0; i < 4; ++i)
        badges[i] = FindShown(root, kBadgeNames[i]);
    const Ref<GameObject> particles = FindShown(root, kBadgeParticlesName);
    co_yield ShowWait(delay);
    EnableShownRenderer(badges[0], true);
    // At most one star badge is drawn. With 2 stars badge 2 is on and badges 1 and 3 are off; with
    // 0 stars only the base shows.
    for (int32_t i = 1; i < 4; ++i)
        EnableShownRenderer(badges[i], stars == i);
    if (animate)
    {
        // Only the holder's show clip and its 0.65 second wait depend on animate; the star badge's
        // own clip and the particles play either way.
        PlayShowClip(FindShown(root, kBadgeHolderName), kBadgeShowClip);
        co_yield ShowWait(kBadgeShowSeconds);
    }
    if (stars > 1)
        PlayShowParticles(particles);
    co_yield ShowWait(kBadgeParticlesSeconds);
    if (stars == 1 || stars == 2)
    {
        PlayShowClip(badges[stars], kBadgeRevealClip);
        co_return;
    }
    // No stars: the base stays as it is and nothing more plays.
    if (stars != 3)
        co_return;
    PlayShowClip(badges[0], kBadgeBaseClip);
    PlayShowClip(badges[3], kBadgeRevealClip);
    co_yield ShowWait(kBadgeShineSeconds);
    // For three stars the particles repeat every 0.7 seconds without end; the loop has no exit of
    // its own and runs until the coroutine is stopped.
    while (true)
    {
        PlayShowParticles(particles);
        co_yield ShowWait(kBadgeParticlesRepeat);
    }
}

// Starts at most one pop-up, in a fixed order: bonus level, star reward, part, content. Returns
// whether one was started, and raises delay by the pauses that later steps must add.
bool LevelCompleteScreen::ShowUnlockPopups(float& delay)
{
    // The context is fetched only when a bonus level was unlocked, so a null context here also
    // means there is none. A bonus position outside the episode's levels falls through to the
    // other pop-ups.
    Ref<LevelContext> context = bonusLevelUnlocked ? LevelContext::get_Instance() : nullptr;
    const int32_t bonusPosition = context ? context->BonusPositionOfGroup() : -1;
    if (context && bonusPosition >= 0 && bonusPosition < context->get_EpisodeLevelCount())
    {
        const Ref<LevelInfo> bonus = context->episodeLevels->get_Item(bonusPosition);
        const Ref<String> label = LevelGridScreen::GetLevelLabel(bonusPosition);
        const int32_t episode = context->get_EpisodeIndex();
        // Episode 4 uses the first pop-up object, episode 5 the second, and every other episode
        // the third.
        const char* child = kBonusPopupNames[episode == 4 ? 0 : episode == 5 ? 1 : 2];
        const Ref<GameObject> holder = FindShown(get_transform(), child);
        const Ref<GameObject> button = holder ? FindShown(holder->get_transform(), kBonusButtonName) : nullptr;
        // The button plays the bonus level by its internal name, while its text shows the label
        // the level grid uses.
        BindShownWidget(button, Ref<ZelvoEngine::Component>(this), kShowBonusMessage, bonus->name);
        if (button)
            if (auto texts = button->GetComponentsInChildren<ZelvoEngine::TextMesh>(true); texts->GetLength() > 0)
                texts->Data()[0]->set_text(label);
        LevelCompleteReports::BonusLevelUnlocked(LevelResultStore::LevelKey(),
                                                 context->get_ReturnScene() + ShowText(kShowBonusSeparator) + label);
        // The bonus pop-up starts at the running delay itself, without the extra second, and
        // leaves the delay unchanged.
        StartCoroutine(PlayBonusLevelUnlock(ShowText(child), delay));
        return true;
    }
    if (starRewardId != 0)
    {
        // With a delay of 2 this gives 2.5, the pop-up starts at 3.5, and the caller gets back 3.
        // The part pop-up below counts the same way.
        delay += kPopupPause;
        StartCoroutine(PlayStarRewardUnlock(delay + kPopupAfterReveals));
        delay += kPopupPause;
        return true;
    }
    if (unlockedPartKind != 0)
    {
        delay += kPopupPause;
        StartCoroutine(PlayPartUnlock(delay + kPopupAfterReveals));
        delay += kPopupPause;
        return true;
    }
    if (contentUnlocked)
    {
        BindShownWidget(FindShown(get_transform(), kRewardButtonName), Ref<ZelvoEngine::Component>(this), kShowContentMessage, nullptr);
        // Starts a second after the reveals, but adds no pause to the caller's delay.
        StartCoroutine(PlayContentUnlock(delay + kPopupAfterReveals));
        return true;
    }
    return false;
}

// The common pop-up for star rewards, parts and content: effectName picks the effect object inside
// the pop-up, and an item of 0 means there is no particular item to show.
managed::IEnumerator LevelCompleteScreen::PlayUnlockPopup(Ref<String> effectName, int32_t item, bool contentSound, float delay)
{
    Ref<LevelCompleteScreen> self(this);
    co_yield ShowWait(delay);
    // The library is fetched only when the content sound is wanted; otherwise the pop-up opens
    // without a sound from here.
    if (Ref<SoundLibrary> sounds = contentSound ? GameDataRegistry::GetSounds() : nullptr)
        PlayShowSound(sounds->contentUnlock);
    Ref<GameObject> popup = GameObject::Find(ShowText(kPopupRootName));
    // The effect and the clips all live under the pop-up root, so without it nothing is left to
    // do.
    if (!popup)
        co_return;
    popup->SetActive(true);
    Ref<Transform> effectObject = TransformSearch::FindDeep(popup->get_transform(), effectName);
    if (Ref<StarRevealEffect> effect = effectObject ? effectObject->GetComponent<StarRevealEffect>() : nullptr)
    {
        effect->ShowUnlocked();
        if (item != 0)
            effect->ShowItem(item);
    }
    PlayShowClip(popup, kPopupClip);
    LoopPopupClips(popup);
}

// Unlike the common pop-up, this one goes on when the pop-up root is missing, since its effects
// are searched under the screen itself; each step checks its own object.
managed::IEnumerator LevelCompleteScreen::PlayBonusLevelUnlock(Ref<String> child, float delay)
{
    Ref<LevelCompleteScreen> self(this);
    co_yield ShowWait(delay);
    if (Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds())
        PlayShowSound(sounds->bonusUnlock);
    Ref<GameObject> popup = GameObject::Find(ShowText(kPopupRootName));
    if (popup)
        popup->SetActive(true);
    // The effect is reset before the locked look is shown, so the sequence starts from its initial
    // state.
    if (Ref<GameObject> reset = FindShown(get_transform(), kBonusResetName))
        if (Ref<StarRevealEffect> effect = reset->GetComponent<StarRevealEffect>())
            effect->Reset();
    Ref<Transform> holder = TransformSearch::FindDeep(get_transform(), child);
    Ref<StarRevealEffect> effect = holder ? holder->GetComponentInChildren<StarRevealEffect>() : nullptr;
    // An effect with a locked object shows that first for 0.75 seconds, so the unlocked look comes
    // after 1.5 seconds in all; without one it comes after 0.75.
    if (effect && effect->HasLockedObject())
    {
        effect->ShowLocked();
        PlayShowClip(popup, kPopupClip);
        co_yield ShowWait(kBonusStepSeconds);
    }
    if (effect)
        PlayShowClip(FindShown(effect->get_transform(), kBonusOpenName), kBonusOpenClip);
    co_yield ShowWait(kBonusStepSeconds);
    PlayShowParticles(holder ? FindShown(holder, kBonusBurstName) : nullptr);
    if (effect)
        effect->ShowUnlocked();
    LoopPopupClips(popup);
}

// Not a coroutine itself: the title and the button's argument are set as soon as it is called, and
// only the returned pop-up waits for delay. Without a reward group both keep what they had.
managed::IEnumerator LevelCompleteScreen::PlayStarRewardUnlock(float delay)
{
    if (starRewardGroup)
    {
        if (Ref<GameObject> title = FindShown(get_transform(), kRewardTitleName))
            if (Ref<ZelvoEngine::TextMesh> mesh = title->GetComponent<ZelvoEngine::TextMesh>())
                mesh->set_text(starRewardGroup->title);
        if (Ref<GameObject> button = FindShown(get_transform(), kRewardButtonName))
            if (Ref<UiWidget> widget = button->GetComponent<UiWidget>(); widget && widget->get_Binding())
                widget->get_Binding()->SetArgument(starRewardGroup->target);
    }
    return PlayUnlockPopup(ShowText(kStarRewardUnlockName), starRewardId, false, delay);
}

managed::IEnumerator LevelCompleteScreen::PlayPartUnlock(float delay)
{
    return PlayUnlockPopup(ShowText(kPartUnlockName), unlockedPartKind, false, delay);
}

managed::IEnumerator LevelCompleteScreen::PlayContentUnlock(float delay)
{
    return PlayUnlockPopup(ShowText(kContentUnlockName), 0, true, delay);
}

// Sets up the bar, slides it in after delay, and only then opens the screen to input: the bar's
// buttons, the goal rows, the late button and the floating marker.
managed::IEnumerator LevelCompleteScreen::ShowButtonBar(float delay)
{
    Ref<LevelCompleteScreen> self(this);
    ConfigureButtonBar();
    co_yield ShowWait(delay);
    // The bar's buttons take no touch until they are up: one sliding in through a place of the run's
    // controls would take a tap meant for those. A button shown while it slides is held too.
    std::vector<Ref<ZelvoEngine::Collider>> held;
    managed::IEnumerator slide = Slide(buttonBar, buttonBarHidden, buttonBarHome, kShowBarSpeed);
    for (;;)
    {
        // Runs before each slide step, the first included, so the bar's active buttons are held
        // before it starts to move.
        HoldColliders(buttonBar, held);
        if (!slide->MoveNext())
            break;
        co_yield slide->get_Current();
    }
    // Only the colliders this coroutine switched off come back on. One that has gone away during
    // the slide is skipped.
    for (const Ref<ZelvoEngine::Collider>& collider : held)
        if (collider)
            collider->set_enabled(true);
    // The timed reward panel is offered only when the rewards are not doubled already.
    if (!doubleRewards && timedRewardPanel)
        timedRewardPanel->Activate();
    interactive = true;
    for (const Ref<GoalRow>& row : {completionRow, firstChallengeRow, secondChallengeRow})
        if (Ref<ZelvoEngine::Collider> collider = row ? row->GetComponent<ZelvoEngine::Collider>() : nullptr)
            collider->set_enabled(true);
    if (lateButton)
        lateButton->get_transform()->set_localPosition(lateButtonHome);
    if (FloatingMarker::Exists())
        FloatingMarker::SetPickupEnabled(true);
}

managed::IEnumerator LevelCompleteScreen::FinishPresentation(float delay)
{
    Ref<LevelCompleteScreen> self(this);
    co_yield ShowWait(delay);
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<String> episode = context ? context->get_ReturnScene() : nullptr;
    if (episode && episode->get_Length() > 0 && context->IsEpisodeThreeStarred())
    {
        // The key marks the mastery as already celebrated. For an episode scene named Forest it
        // would be Forest_mastered; once it is set, the banner's animation and the badge copy do
        // not run again for that episode.
        const Ref<String> key = episode + ShowText(kShowMasteredSuffix);
        if (!ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr))
        {
            ProgressStore::SetBool(key, true, ProgressStore::LocalStore);
            if (Ref<ZelvoEngine::Animation> animation = episodeBanner ? episodeBanner->GetComponent<ZelvoEngine::Animation>() : nullptr)
                animation->Play();
            CopyEpisodeBadges(episode);
        }
    }
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (recorder.IsSupported() && director)
    {
        // The recording is tagged before it is stopped, and this happens on every finish, whether
        // or not the episode was mastered.
        director->TagRecording();
        recorder.Stop();
    }
}

// Finds the episode's entry in the carousel by its scene name and puts a copy of its badge on the
// episode banner; the entry keeps its own badge.
void LevelCompleteScreen::CopyEpisodeBadges(const Ref<String>& episode)
{
    Ref<EpisodeFlipCarousel> carousel = episodeList ? episodeList->GetComponent<EpisodeFlipCarousel>() : nullptr;
    Ref<EpisodeFlipCarousel::ItemList> items = carousel ? carousel->get_FirstItems() : nullptr;
    if (!items || !episodeBanner)
        return;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        Ref<GameObject> item = items->get_Item(i);
        if (!item || !managed::StringEquals(LevelGridScreen::SceneOf(item->GetComponent<UiWidget>()), episode))
            continue;
        Ref<Transform> badge = item->get_transform()->Find(ShowText(kEpisodeBadgeName));
        if (!badge)
            continue;
        Ref<GameObject> copy = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(
            badge->get_gameObject().Get(), Vector3(0, 0, 0), ZelvoEngine::Quaternion::get_identity()));
        // The parent is set first because the local position that follows is measured from it.
        copy->get_transform()->set_parent(episodeBanner->get_transform());
        copy->get_transform()->set_localPosition(kShowBadgePlace);
    }
}

managed::IEnumerator LevelCompleteScreen::LoadSpecialLevelWhenReady(Ref<String> level)
{
    if (!SpecialLevelBundle::IsLoaded())
        SpecialLevelBundle::StartLoading();
    // Checks once a frame until the bundle is loaded. The context is fetched after the wait, so
    // the level starts in the one that is current then.
    while (!SpecialLevelBundle::IsLoaded())
        co_yield Ref<managed::Object>();
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlaySpecialLevel(level);
}

void LevelCompleteScreen::ConfigureButtonBar()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Layout 1 is the cutscene button and wins over layout 0, the next level; 3 is used when
    // neither applies or there is no context. Layout 2 is never chosen here, so its child is
    // always switched off.
    const int32_t layout = context && context->HasCutsceneAfterLevel() ? 1 : context && context->CanOfferNextLevel() ? 0 : 3;
    Ref<GameObject> children[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        Ref<Transform> child = buttonBar->get_transform()->Find(ShowText(kLayoutNames[i]));
        children[i] = child ? child->get_gameObject() : nullptr;
        if (children[i])
            children[i]->SetActive(i == layout);
    }
    const Ref<GameObject>& cutscene = children[1];
    // Past this point the context cannot be null, because layout 1 is chosen only with one.
    if (layout != 1 || !cutscene)
        return;
    if (context->get_EpisodeLevelCount() < kCutsceneMinLevels)
    {
        cutscene->SetActive(false);
        return;
    }
    Ref<String> scene;
    // The ending cutscene is tested before the mid one, so a level that fits both offers the
    // ending. When neither fits, scene stays null and the button is neither bound here nor
    // recorded as offered.
    if (context->IsLastRegularLevel())
    {
        BindShownWidget(cutscene, Ref<ZelvoEngine::Component>(this), kShowCutsceneMessage, nullptr);
        scene = context->get_EndingCutscene();
    }
    else if (context->IsMidCutsceneSpot())
    {
        BindShownWidget(cutscene, Ref<ZelvoEngine::Component>(this), kShowAlternateCutsceneMessage, nullptr);
        scene = context->get_MidCutscene();
    }
    if (scene)
    {
        // With this flag on, the cutscene is offered only for three stars. The return comes before
        // the store below, so a withheld cutscene is not recorded as offered.
        if (GameConfig::get_FlagC() && LevelResultStore::Stars(LevelResultStore::LevelKey()) != 3)
        {
            cutscene->SetActive(false);
            return;
        }
        ProgressStore::SetInt(scene + ShowText(kShowOfferedSuffix), 1, ProgressStore::LocalStore);
    }
    const Ref<Transform> moved = cutscene->get_transform();
    moved->set_position(moved->get_position() - moved->get_forward() * 8.0f);
}

// Brings the finished screen back without replaying its reveals: the bar is laid out again, star
// slots of unearned challenges are hidden, and the badge appears without its show clip.
void LevelCompleteScreen::Reshow()
{
    ConfigureButtonBar();
    const Ref<String> level = LevelResultStore::LevelKey();
    const Ref<GameObject> slots[2] = {firstChallengeStarSlot, secondChallengeStarSlot};
    // Slot i belongs to challenge i, so a level with a single challenge leaves the second slot
    // alone. Slots are only ever hidden here, never shown.
    for (int32_t i = 0; i < 2 && i < challenges->get_Count(); ++i)
        if (LevelResultStore::StoredGoalState(level, challenges->get_Item(i)->GetNumber()) == GoalState::NotEarned)
            EnableShownRenderer(slots[i], false);
    // The badge is shown again only when this finish unlocked nothing; these are the same four
    // unlocks that ShowUnlockPopups looks at.
    if (!bonusLevelUnlocked && unlockedPartKind == 0 && starRewardId == 0 && !contentUnlocked)
        StartCoroutine(ShowStarBadge(LevelResultStore::Stars(level), false, 0));
}
}  // namespace Game
