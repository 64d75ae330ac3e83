/*
 * Runs the daily reward calendar: a strip of day slots that slides under a fixed centre, a
 * countdown to the next reward and the collecting of a reward that is due. Enabling the object
 * starts OpenRoutine, which waits for the server time before it builds and shows the strip.
 * OnCollectPressed starts ScrollRoutine, which plays RevealRoutine for the collected day and then
 * slides to the next one. The flags busy, readyShown and timedOut tie these together: they decide
 * whether the timer runs, whether a press counts and whether the screen may close.
 * DailyRewardManager supplies the days, the slot states and the time.
 */
#include "Game/Menus/DailyRewardScreen.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/Menus/DaySlot.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/TextLabel.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::DailyRewardScreen, Game::kGameImage, "", "DailyRewardScreen")
{
    builder.Sealed();
    MANAGED_FIELD(multiRewardKey);
    MANAGED_FIELD(rewardNameKeys);
    MANAGED_FIELD(strip);
    MANAGED_FIELD(opener);
    MANAGED_FIELD(closeButton);
    MANAGED_FIELD(scrollDuration);
    MANAGED_FIELD(loadingIndicator);
    MANAGED_FIELD(motionCurve);
    MANAGED_FIELD(slotScaleCurve);
    MANAGED_FIELD(rewardNameObject);
    MANAGED_FIELD(timerObject);
    MANAGED_FIELD(actionPanel);
    MANAGED_FIELD(buttonSprite);
    MANAGED_FIELD(readySprite);
    MANAGED_FIELD(waitingSprite);
    MANAGED_FIELD(dayLabels);
    MANAGED_FIELD(statusLabel);
    MANAGED_FIELD(firstDayStretch);
    MANAGED_FIELD(firstDayRenderer);
    MANAGED_FIELD(viewSize);
    MANAGED_FIELD(collectSound);
    MANAGED_FIELD(scrollSound);
    MANAGED_FIELD(rewardNameLabel);
    MANAGED_FIELD(timerLabel);
    MANAGED_FIELD(slots);
    MANAGED_FIELD(busy);
    MANAGED_FIELD(readyShown);
    MANAGED_FIELD(timedOut);
    MANAGED_FIELD(timeout);
    MANAGED_FIELD(timerText);
    MANAGED_FIELD(lastSeconds);
    MANAGED_NATIVE_FIELD(m_KeysTaken);
    MANAGED_STATIC_FIELD(languageIndex);
    MANAGED_METHOD(Construct);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(OnCollectPressed);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(BuildSlots);
    MANAGED_METHOD(ScaleSlots);
    MANAGED_METHOD(ScrollToDay);
    MANAGED_METHOD(UpdateDayLabels);
    MANAGED_METHOD(SetDayLabel);
    MANAGED_METHOD(ShowRewardName);
    MANAGED_METHOD(ShowRewardReady);
    MANAGED_METHOD(UpdateTimer);
    MANAGED_METHOD(SetLabel);
    MANAGED_METHOD(GetLabelScale);
    MANAGED_METHOD(OpenRoutine);
    MANAGED_METHOD(ScrollRoutine);
    MANAGED_METHOD(RevealRoutine);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::TextMesh;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Shared by all instances and filled on the first call of GetLabelScale.
Ref<DailyRewardScreen::LanguageTable> DailyRewardScreen::languageIndex;
// The coroutines read their frame time through this pointer, so replacing it changes the pace of
// their waits and animations; only the closing WaitForSeconds in RevealRoutine does not use it.
float (*DailyRewardScreen::frameTime)() = &ZelvoEngine::Time::get_deltaTime;

namespace
{
Ref<String> ScreenText(const char* text) { return String::FromUtf8(text); }

void ShowObjectOf(const Ref<ZelvoEngine::Component>& component, bool shown)
{
    if (component)
        component->get_gameObject()->SetActive(shown);
}

void SetText(const Ref<TextMesh>& label, Ref<String> text)
{
    if (label)
        label->set_text(std::move(text));
}

void SetUniformScale(const Ref<TextMesh>& label, float scale)
{
    if (label)
        label->get_transform()->set_localScale(Vector3(scale, scale, scale));
}

void SetStretch(const Ref<Transform>& stretch, float x)
{
    if (stretch)
        stretch->set_localScale(Vector3(x, 1, 1));
}

void SetRendererShown(const Ref<ZelvoEngine::Renderer>& renderer, bool shown)
{
    if (renderer)
        renderer->set_enabled(shown);
}

void SetViewSize(const Ref<CalendarViewSize>& view, float size)
{
    if (view)
        view->set_size(size);
}

// Its quad is built again for the named sprite of the shared atlas.
void ShowSprite(const Ref<AtlasSprite>& sprite, const Ref<String>& name)
{
    if (sprite)
        sprite->SetSprite(SpriteAtlas::get_Instance()->GetSprite(name), true);
}

// The holder is an object that carries an AudioSource. Without a holder, a source or a SoundPlayer
// nothing is played.
void PlaySoundOf(const Ref<GameObject>& holder)
{
    if (!holder)
        return;
    Ref<ZelvoEngine::AudioSource> source = holder->GetComponent<ZelvoEngine::AudioSource>();
    if (source && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayOneShotImpl(source);
}

// A curve the scene left out reads as 0.
float Evaluate(const Ref<ZelvoEngine::AnimationCurve>& curve, float time) { return curve ? curve->Evaluate(time) : 0.0f; }

// Null without a LocalizationManager; IsCode and GetLabelScale both treat null as an unknown
// language.
Ref<String> CurrentLanguageCode()
{
    if (!LocalizationManager::get_IsInstantiated())
        return nullptr;
    return LocalizationManager::get_Instance()->get_CurrentLanguage();
}

bool IsCode(const Ref<String>& code, const Ref<String>& other) { return code && other && code->View() == other->View(); }

// Null when there is no manager, the day is out of range or its entry is empty, so callers check
// the list before they count it.
Ref<DayRewardSet::Items> RewardsOfDay(int32_t day)
{
    if (!DailyRewardManager::get_IsInstantiated())
        return nullptr;
    Ref<DailyRewardManager::Days> days = DailyRewardManager::get_Instance()->get_Days();
    if (!days || day < 0 || day >= days->get_Count() || !days->get_Item(day))
        return nullptr;
    return days->get_Item(day)->GetRewards(day);
}
}  // namespace

void DailyRewardScreen::Construct()
{
    MonoBehaviour::Construct();
    multiRewardKey = ScreenText(kMultiRewardKey);
    rewardNameKeys = managed::New<NameKeys>();
    // A reward type without an entry here leaves the name label blank in ShowRewardName.
    const std::pair<RewardType, const char*> keys[] = {{RewardType::PowerUpA, "REWARD_POWER_UP_A"},
                                                       {RewardType::PowerUpB, "REWARD_POWER_UP_B"},
                                                       {RewardType::SolutionToken, "REWARD_SOLUTION_TOKEN"},
                                                       {RewardType::PowerUpC, "REWARD_POWER_UP_C"},
                                                       {RewardType::PowerUpD, "REWARD_POWER_UP_D"}};
    for (const auto& [type, key] : keys)
        rewardNameKeys->Add(type, ScreenText(key));
}

// The screen also registers with the manager here, before Start hides it.
void DailyRewardScreen::Awake()
{
    if (rewardNameObject)
        rewardNameLabel = rewardNameObject->GetComponent<TextMesh>();
    if (timerObject)
        timerLabel = timerObject->GetComponent<TextMesh>();
    // Both labels may be null from here on; SetText, SetUniformScale and SetLabel ignore a null
    // label.
    SetText(rewardNameLabel, String::Empty());
    timerText = managed::New<managed::StringBuilder>();
    if (DailyRewardManager::get_IsInstantiated())
        DailyRewardManager::get_Instance()->SetScreen(Ref<DailyRewardScreen>(this));
}

void DailyRewardScreen::Start()
{
    BuildSlots();
    ScaleSlots();
    // Deactivating leads to OnDisable, which stops an opening that is already under way. Show
    // activates the object again and OpenRoutine starts from the beginning.
    get_gameObject()->SetActive(false);
    SetLabel(statusLabel, ScreenText(kTimeOutKey), 24, nullptr);
}

void DailyRewardScreen::OnEnable()
{
    TakeKeys(true);
    if (DailyRewardManager::get_IsInstantiated())
        StartCoroutine(OpenRoutine());
    else
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void DailyRewardScreen::OnDisable()
{
    TakeKeys(false);
    DailyRewardManager::SetScreenOpen(false);
    // Ends OpenRoutine but not a running ScrollRoutine, because that one was started on the
    // manager.
    StopAllCoroutines();
}

void DailyRewardScreen::Show()
{
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
        overlay->SetShown(false);
    get_gameObject()->SetActive(true);
    ShowObjectOf(opener, false);
}

void DailyRewardScreen::Hide()
{
    // A reward that is ready has to be collected first. Hiding the close button would not be
    // enough, since the back key also comes here through OnKey. ScrollRoutine clears the flag.
    if (readyShown)
        return;
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
        overlay->SetShown(true);
    DailyRewardManager::SetScreenOpen(false);
    get_gameObject()->SetActive(false);
    ShowObjectOf(opener, true);
}

void DailyRewardScreen::OnKey(int32_t code)
{
    if (code == kBackKey)
        Hide();
}

// Taking and giving back use the same handler and the same m_KeysTaken, so OnEnable and OnDisable
// have to stay paired.
void DailyRewardScreen::TakeKeys(bool take)
{
    Ref<DailyRewardScreen> self(this);
    UiEventHub::CaptureKeys(self, UiEventHub::KeyHandler::FromMethod(self, &DailyRewardScreen::OnKey), take, m_KeysTaken);
}

void DailyRewardScreen::OnCollectPressed()
{
    // busy holds from the start of the reveal to the end of the scroll, so a second press in that
    // time does nothing.
    if (busy || (DailyRewardManager::get_IsInstantiated() && !DailyRewardManager::IsRewardAvailable()))
        return;
    SetText(timerLabel, String::Empty());
    ShowSprite(buttonSprite, waitingSprite);
    ShowObjectOf(actionPanel, false);
    // The day is read and handed to the scroll before Claim runs, so the reveal belongs to the day
    // being collected whatever Claim does to the current day.
    ScrollToDay(DailyRewardManager::GetDay(), false);
    if (DailyRewardManager::get_IsInstantiated())
        DailyRewardManager::get_Instance()->Claim();
    PlaySoundOf(collectSound);
}

// Can be called again at any time: the old slot objects are destroyed and new ones made from the
// manager's present days. Slot i sits at i times kSlotSpacing along the strip, which is why moving
// the strip to minus day times kSlotSpacing centres that day.
void DailyRewardScreen::BuildSlots()
{
    if (slots)
        for (const Ref<Transform>& slot : *slots)
            if (slot)
                ZelvoEngine::Object::Destroy(slot->get_gameObject().Get());
    Ref<DailyRewardManager::Days> days =
        DailyRewardManager::get_IsInstantiated() ? DailyRewardManager::get_Instance()->get_Days() : nullptr;
    const int32_t count = days ? days->get_Count() : 0;
    // The array gets its full length before the prefab is checked. After the error below its
    // entries stay null, so users of slots test each entry as well as the array.
    slots = Slots::New(count);
    Ref<GameObject> prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(ScreenText(kSlotPrefabPath)));
    if (count > 0 && (!prefab || !prefab->GetComponent<DaySlot>() || !strip))
    {
        ZelvoEngine::Debug::LogError(ScreenText("The daily reward calendar has no day slot prefab or strip; it shows no days."));
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        Ref<GameObject> made = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
        Ref<Transform> placed = made->get_transform();
        placed->set_parent(strip);
        // Set after the parent, so that the spacing is measured from the strip and not from the
        // scene.
        placed->set_localPosition(Vector3(kSlotSpacing * static_cast<float>(i), 0, 0));
        made->set_layer(strip->get_gameObject()->get_layer());
        Ref<DaySlot> slot = made->GetComponent<DaySlot>();
        slot->SetRewards(RewardsOfDay(i));
        slot->SetState(DailyRewardManager::GetSlotState(i));
        (*slots)[i] = placed;
    }
}

// Sizes each slot by its distance from the screen's centre: the curve is read at 0 for a centred
// slot and at 1 for one kScaleRange or more away. It uses world positions, so it has to run again
// after every move of the strip.
void DailyRewardScreen::ScaleSlots()
{
    if (!slots)
        return;
    const float centre = get_transform()->get_position().x;
    for (const Ref<Transform>& slot : *slots)
    {
        if (!slot)
            continue;
        const float distance = ZelvoEngine::Mathf::Clamp(std::fabs(slot->get_position().x - centre), 0.0f, kScaleRange);
        const float scale = Evaluate(slotScaleCurve, distance / kScaleRange);
        slot->set_localScale(Vector3(scale, scale, 1));
    }
}

void DailyRewardScreen::SetStripX(float x)
{
    if (!strip)
        return;
    const Vector3 at = strip->get_localPosition();
    strip->set_localPosition(Vector3(x, at.y, 0));
}

// Either jumps to the day at once or, when not immediate, plays the reveal of that day and slides
// on to the one after it.
void DailyRewardScreen::ScrollToDay(int32_t day, bool immediate)
{
    if (!immediate)
    {
        // Started on the manager so that hiding this screen does not cut the reveal and the scroll
        // short.
        if (DailyRewardManager::get_IsInstantiated())
            DailyRewardManager::get_Instance()->StartCoroutine(ScrollRoutine(day));
        return;
    }
    SetStripX(-kSlotSpacing * static_cast<float>(day));
    ScaleSlots();
    // Day 0 has its own look, with view size 16, stretch 1.8 and the first-day renderer on.
    // ScrollRoutine animates towards the same numbers, so a change here belongs there too.
    SetViewSize(viewSize, day <= 0 ? 16.0f : 21.0f);
    SetRendererShown(firstDayRenderer, day <= 0);
    SetStretch(firstDayStretch, day <= 0 ? 1.8f : 1.0f);
    UpdateDayLabels(day);
    if (DailyRewardManager::get_IsInstantiated() && !DailyRewardManager::IsRewardAvailable())
        ShowWaitingName();
}

// An unknown current language never matches, so it gets the width of 24.
int32_t DailyRewardScreen::NameWidth()
{
    return IsCode(CurrentLanguageCode(), LocalizationManager::CodeOfSystemLanguage(22)) ? 18 : 24;
}

void DailyRewardScreen::ShowWaitingName() { SetLabel(rewardNameLabel, ScreenText(kWaitingKey), NameWidth(), String::Empty()); }

// Fills the labels around a centred zero-based day; label 1 is the centre. For day 5 the labels
// get the numbers 5, 6 and 7, the centred day being number 6.
void DailyRewardScreen::UpdateDayLabels(int32_t day)
{
    if (!dayLabels)
        return;
    for (int32_t i = 0; i < dayLabels->GetLength(); ++i)
    {
        Ref<TextMesh> label = (*dayLabels)[i];
        if (!label)
            continue;
        // Day 0 shows only the centre label, and a negative day hides them all.
        if (Ref<Transform> parent = label->get_transform()->get_parent())
            parent->get_gameObject()->SetActive(day > 0 || (day == 0 && i == 1));
        // Zero-based index of the day this label stands for, one less than the number it shows.
        // For day 0, label 0 gives -1 and gets the out-of-range text.
        const int32_t n = day - 1 + i;
        if (n < 0 || n >= DailyRewardManager::kDayCount)
        {
            label->set_text(ScreenText(kOutOfRangeText));
            continue;
        }
        if (day == 0 && i == 1)
        {
            SetUniformScale(label, GetLabelScale(true));
            SetDayLabel(label, ScreenText(kFirstDayKey), -1);
        }
        else
        {
            SetUniformScale(label, GetLabelScale(false));
            SetDayLabel(label, ScreenText(kDayNumberKey), day + i);
        }
    }
}

// A number of 0 or less means no number at all; the first-day text passes -1.
void DailyRewardScreen::SetDayLabel(Ref<TextMesh> label, Ref<String> key, int32_t number)
{
    Ref<String> suffix = number <= 0 ? String::Empty() : managed::Format(kDayNumberSuffixFormat, number);
    SetLabel(std::move(label), std::move(key), -1, std::move(suffix));
}

// Several rewards share one general text; a single one is named by its type.
void DailyRewardScreen::ShowRewardName(RewardItem item, bool several)
{
    Ref<String> key;
    if (several)
        key = multiRewardKey;
    else if (!rewardNameKeys || !rewardNameKeys->TryGetValue(item.type, key))
    {
        SetText(rewardNameLabel, String::Empty());
        return;
    }
    SetLabel(rewardNameLabel, key, NameWidth(), String::Empty());
}

// Locks the screen into its collect state: the close button goes, and readyShown blocks both Hide
// and UpdateTimer until ScrollRoutine clears it.
void DailyRewardScreen::ShowRewardReady()
{
    readyShown = true;
    ShowObjectOf(closeButton, false);
    ShowSprite(buttonSprite, readySprite);
    SetLabel(timerLabel, ScreenText(kCollectNowKey), -1, String::Empty());
    SetUniformScale(timerLabel, 0.24f);
    const int32_t day = DailyRewardManager::GetDay();
    // The button and the timer text are already set here, so without a matching slot only the slot
    // state and the reward name are left out.
    if (!slots || day < 0 || day >= slots->GetLength())
        return;
    if (Ref<Transform> placed = (*slots)[day])
        if (Ref<DaySlot> slot = placed->GetComponent<DaySlot>())
            slot->SetState(DailyRewardManager::GetSlotState(day));
    Ref<DayRewardSet::Items> rewards = RewardsOfDay(day);
    if (rewards && rewards->get_Count() > 0)
        ShowRewardName(rewards->get_Item(0), rewards->get_Count() > 1);
}

bool DailyRewardScreen::HasServerTime() const
{
    return DailyRewardManager::get_IsInstantiated() && DailyRewardManager::get_Instance()->HasServerTime();
}

// Hours are not folded into days: 93784 seconds give 26 hours, 3 minutes and 4 seconds. Without a
// LocalizationManager the plain formats stand in for the translated ones.
Ref<String> DailyRewardScreen::FormatRemaining(int64_t seconds)
{
    const int64_t hours = seconds / 3600;
    const int64_t minutes = seconds / 60 % 60;
    std::u16string text;
    const bool translated = LocalizationManager::get_Instance() != nullptr;
    const auto append = [&text, translated](const char* key, const char* format, int64_t value) {
        text += (translated ? LocalizationManager::FormatText(ScreenText(key), value) : managed::Format(format, value))->View();
        text += u' ';
    };
    if (hours > 0)
        append(kHoursKey, kHoursFormat, hours);
    // Once the hours show, so do the minutes, 0 too: "4h 0m 49s", never "4h 49s".
    if (hours > 0 || minutes > 0)
        append(kMinutesKey, kMinutesFormat, minutes);
    append(kSecondsKey, kSecondsFormat, seconds % 60);
    // Each part ends in a space and the last one is dropped. The seconds are always appended, so
    // the text is never empty here.
    text.pop_back();
    return String::New(text);
}

void DailyRewardScreen::UpdateTimer()
{
    // While one of these holds, other code owns the timer label and the button sprite.
    if (timedOut || readyShown || busy || !HasServerTime())
        return;
    const int64_t seconds = DailyRewardManager::GetSecondsUntilStart();
    // The label is rebuilt only when the second changes, not on every call.
    if (seconds == lastSeconds)
        return;
    // The count has 64 bits and the field 32, so it is clamped before it is narrowed.
    lastSeconds = static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
    if (seconds <= 0)
    {
        // Reached once per countdown, since readyShown then stops this method at its first check.
        ShowRewardReady();
        return;
    }
    timerText->Clear();
    timerText->Append(FormatRemaining(seconds));
    SetUniformScale(timerLabel, 0.16f);
    SetText(timerLabel, timerText->ToString());
    ShowSprite(buttonSprite, waitingSprite);
}

void DailyRewardScreen::SetLabel(Ref<TextMesh> label, Ref<String> key, int32_t width, Ref<String> suffix)
{
    if (!label)
        return;
    // The key goes in as the text first because LocalizeCurrentText works on what the label holds.
    // A label without a TextLabel goes on with the key itself.
    label->set_text(key);
    if (Ref<TextLabel> localised = label->GetComponent<TextLabel>())
    {
        localised->LocalizeCurrentText(nullptr);
        // In these languages the translated day text is itself a format with a place for the
        // number. The number is taken from the suffix, without kRemovedCharacter, and put into
        // that place instead of following the text.
        if (TextMeshUtil::IsCharacterWrapLanguage() && key && key->View() == ScreenText(kDayNumberKey)->View())
        {
            localised->SetSuffix(String::Empty());
            Ref<String> number = suffix ? managed::Replace(suffix, String::New(std::u16string(1, kRemovedCharacter)), String::Empty())
                                        : String::Empty();
            label->set_text(managed::Format(label->get_text(), number));
        }
        else
        {
            localised->SetSuffix(suffix ? suffix : String::Empty());
        }
    }
    // Comes last so that it works on the final text, with the translation and the number in place.
    TextMeshUtil::SetFormattedText(label, width);
}

// Text scale for a day label by language, smaller for the first-day text except in the language
// with index 1. A language outside the table, or none, gets 0.65 or 0.8.
float DailyRewardScreen::GetLabelScale(bool firstDay)
{
    if (!languageIndex)
    {
        languageIndex = managed::New<LanguageTable>();
        languageIndex->set_Item(ScreenText(LocalizationManager::kDefaultLanguage), 0);
        languageIndex->set_Item(LocalizationManager::CodeOfSystemLanguage(22), 1);
        languageIndex->set_Item(LocalizationManager::CodeOfSystemLanguage(6), 2);
    }
    int32_t index = -1;
    Ref<String> code = CurrentLanguageCode();
    if (!code || !languageIndex->TryGetValue(code, index))
        return firstDay ? 0.65f : 0.8f;
    switch (index)
    {
    case 0: return firstDay ? 0.8f : 1.0f;
    case 1: return 0.9f;
    default: return firstDay ? 1.0f : 1.3f;
    }
}

// Opens in two stages. First everything but the loading indicator is put away and the server time
// is requested; once the time is there, the strip is built, placed on the current day and shown.
// If the time does not come, the routine ends with the status text and the strip stays hidden.
managed::IEnumerator DailyRewardScreen::OpenRoutine()
{
    ShowObjectOf(loadingIndicator, true);
    if (strip)
        strip->get_gameObject()->SetActive(false);
    SetText(rewardNameLabel, String::Empty());
    ShowObjectOf(actionPanel, false);
    ShowObjectOf(closeButton, false);
    if (statusLabel)
        SetRendererShown(statusLabel->GetComponent<ZelvoEngine::Renderer>(), false);
    SetRendererShown(firstDayRenderer, true);
    timedOut = false;
    if (DailyRewardManager::get_IsInstantiated())
        DailyRewardManager::get_Instance()->RequestServerTime();
    SetViewSize(viewSize, 16);
    // Day 2 activates the holders of all day labels for one frame; the -1 after the yield hides
    // them again.
    UpdateDayLabels(2);
    co_yield nullptr;

    UpdateDayLabels(-1);
    SetStretch(firstDayStretch, 1.8f);
    // The close button appears two seconds into the wait at the latest. What is left of this time
    // is used up at the end of the routine: if the server time takes 0.5 s, the button follows 1.5
    // s later.
    float waitTimer = 2;
    bool closeDue = true;
    // When reachability reads 0 the count starts at the limit, so the first frame time added takes
    // it past the timeout and the wait ends at once.
    float elapsed = ZelvoEngine::Application::get_internetReachability() == 0 ? timeout : 0.0f;
    while (!HasServerTime())
    {
        const float dt = frameTime();
        waitTimer -= dt;
        if (waitTimer <= 0)
            ShowObjectOf(closeButton, true);
        elapsed += dt;
        if (elapsed <= timeout)
        {
            co_yield nullptr;
            continue;
        }
        if (statusLabel)
            SetRendererShown(statusLabel->GetComponent<ZelvoEngine::Renderer>(), true);
        ShowObjectOf(closeButton, true);
        ShowObjectOf(loadingIndicator, false);
        // Keeps UpdateTimer quiet until the next opening resets it.
        timedOut = true;
        co_return;
    }

    if (DailyRewardManager::IsRewardAvailable())
        ShowRewardReady();
    else
        SetText(timerLabel, String::Empty());
    // A scroll from before the screen was hidden may still be running on the manager; it shows the
    // close button itself when it ends. With a reward ready, the button stays away until the
    // reward is collected.
    if (busy || readyShown)
    {
        closeDue = false;
        ShowObjectOf(closeButton, false);
    }
    DailyRewardManager::SetScreenOpen(true);
    if (strip)
        strip->get_gameObject()->SetActive(true);
    ShowObjectOf(actionPanel, true);
    ShowObjectOf(loadingIndicator, false);
    BuildSlots();
    ScaleSlots();
    // Runs after BuildSlots because it scales the new slots for their final place.
    ScrollToDay(DailyRewardManager::GetDay(), true);
    if (!closeDue)
        co_return;
    while (waitTimer > 0)
    {
        waitTimer -= frameTime();
        co_yield nullptr;
    }
    ShowObjectOf(closeButton, true);
}

// The reveal runs inside the scroll, frame by frame, as a coroutine it waits for would.
managed::IEnumerator DailyRewardScreen::ScrollRoutine(int32_t day)
{
    ShowObjectOf(closeButton, false);
    busy = true;
    // Lets the screen be hidden again now that the reward is being collected.
    readyShown = false;
    {
        managed::IEnumerator reveal = RevealRoutine(day);
        while (reveal->MoveNext())
            co_yield reveal->get_Current();
    }
    // After the last day the calendar starts over. The slots are rebuilt and day becomes -1, so
    // the target below, day + 1, is slot 0.
    if (day + 1 >= DailyRewardManager::kDayCount)
    {
        if (DailyRewardManager::get_IsInstantiated())
            DailyRewardManager::get_Instance()->RequestServerTime();
        BuildSlots();
        day = -1;
    }
    float waitTimer = 2;
    while (!HasServerTime())
    {
        waitTimer -= frameTime();
        if (waitTimer <= 0)
            ShowObjectOf(closeButton, true);
        co_yield nullptr;
    }

    const float targetX = -kSlotSpacing * static_cast<float>(day + 1);
    const float startX = strip ? strip->get_localPosition().x : 0.0f;
    // Signed way to go, valid while both x values are 0 or less. With spacing s, going from -3s to
    // -4s gives -s, and returning from -6s to 0 gives 6s; start plus distance is the target in
    // both cases.
    const float distance = std::fabs(startX) - std::fabs(targetX);
    float elapsed = 0;
    PlaySoundOf(scrollSound);
    const float sizeFrom = viewSize ? viewSize->get_size() : 16.0f;
    const float sizeTo = day < 0 ? 16.0f : 21.0f;
    // Stretch is handled as the part above 1, so 0.8 here is the 1.8 used for the first day.
    const float stretchFrom = firstDayStretch ? firstDayStretch->get_localScale().x - 1 : 0.0f;
    const float stretchTo = day < 0 ? 0.8f : 0.0f;
    bool labelsUpdated = false;
    // The first pass draws the start position at time 0; frame time is added only from the second
    // pass on.
    for (bool first = true;; first = false)
    {
        if (!first)
            elapsed += frameTime();
        if (elapsed >= scrollDuration)
            break;
        // The view size arrives at half the duration. The stretch runs 0.2 s ahead and so reaches
        // its target before the loop ends; it is not set again afterwards.
        SetViewSize(viewSize, ZelvoEngine::Mathf::Lerp(sizeFrom, sizeTo, elapsed / (scrollDuration * 0.5f)));
        SetStretch(firstDayStretch, 1 + ZelvoEngine::Mathf::Lerp(stretchFrom, stretchTo, (elapsed + 0.2f) / scrollDuration));
        // The curve is read at the elapsed seconds, not at a fraction of scrollDuration. The exact
        // target is set after the loop, wherever the curve ends.
        SetStripX(startX + Evaluate(motionCurve, elapsed) * distance);
        ScaleSlots();
        // The labels change once, a quarter of the way in, while the strip is moving.
        if (!labelsUpdated && elapsed > scrollDuration * 0.25f)
        {
            labelsUpdated = true;
            SetRendererShown(firstDayRenderer, false);
            UpdateDayLabels(day + 1);
        }
        co_yield nullptr;
    }
    if (day < 0)
        SetRendererShown(firstDayRenderer, true);
    SetViewSize(viewSize, sizeTo);
    SetStripX(targetX);
    ScaleSlots();
    ShowWaitingName();
    // From here UpdateTimer runs again and a new press on collect is accepted.
    busy = false;
    ShowObjectOf(actionPanel, true);
    ShowObjectOf(closeButton, true);
}

// Lifts the day's rewards out of the slot one after another, a second each, and then refreshes the
// slot. Without a usable slot it ends at once and the scroll starts straight away.
managed::IEnumerator DailyRewardScreen::RevealRoutine(int32_t day)
{
    if (!slots || day < 0 || day >= slots->GetLength() || !(*slots)[day])
        co_return;
    Ref<DaySlot> slot = (*slots)[day]->GetComponent<DaySlot>();
    if (!slot || !slot->get_IconView())
        co_return;
    Ref<DayRewardSet::Items> rewards = RewardsOfDay(day);
    const int32_t count = rewards ? rewards->get_Count() : 0;
    const bool several = count > 1;
    for (int32_t i = 0; i < count; ++i)
    {
        const RewardItem item = rewards->get_Item(i);
        Ref<RewardIconView> view = slot->get_IconView();
        if (Ref<ZelvoEngine::Animation> animation = slot->GetComponentInChildren<ZelvoEngine::Animation>())
            animation->Play();
        Ref<GameObject> iconCopy;
        Ref<Transform> icon = view->get_transform();
        // With several rewards a copy of each reward's own prefab flies up and is destroyed
        // afterwards; a single reward moves the slot's own icon, which is put back.
        if (several)
        {
            Ref<GameObject> prefab = slot->GetRewardPrefab(item.type);
            iconCopy = managed::As<GameObject>(
                ZelvoEngine::Object::Instantiate(prefab.Get(), icon->get_position(), ZelvoEngine::Quaternion::get_identity()));
            if (iconCopy)
                icon = iconCopy->get_transform();
        }
        if (view->highlightedObject)
            view->highlightedObject->SetActive(true);
        if (view->normalObject)
            view->normalObject->SetActive(false);
        Ref<Transform> amount = slot->get_AmountLabel() ? slot->get_AmountLabel()->get_transform() : nullptr;
        const Vector3 iconStart = icon->get_localPosition();
        const Vector3 amountStart = amount ? amount->get_localPosition() : Vector3();
        slot->SetAmount(item.amount, ScreenText(kGainPrefix));
        for (float elapsed = 0; elapsed < 1;)
        {
            // The same curve as the strip's, doubled: a value of 0.5 lifts the icon and the amount
            // by 1.
            const float lift = 2 * Evaluate(motionCurve, elapsed);
            icon->set_localPosition(Vector3(iconStart.x, iconStart.y + lift, iconStart.z - 0.5f));
            if (amount)
                amount->set_localPosition(Vector3(amountStart.x, amountStart.y + lift, amountStart.z - 1));
            elapsed += frameTime();
            co_yield nullptr;
        }
        icon->set_localPosition(iconStart);
        if (amount)
            amount->set_localPosition(amountStart);
        if (iconCopy)
            ZelvoEngine::Object::Destroy(iconCopy.Get());
    }
    // The state is read after the animation, so the slot changes its look only when the last
    // reward has risen.
    slot->SetState(DailyRewardManager::GetSlotState(day));
    // ScrollRoutine passes this wait on as its own, which leaves a short pause before the strip
    // moves.
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(0.2f);
}
}  // namespace Game
