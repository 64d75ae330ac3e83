#pragma once
// DailyRewardScreen: the 30-day reward calendar's screen: a strip of day slots that scrolls the
// current day to the origin, three day-number labels, the name of the day's reward, the time left
// until the next reward, a collect area, a close button, a loading indicator and a time-out
// message. It starts hidden and is shown by the manager. While a reward is ready it cannot be
// closed. Its opening coroutine waits for the server time and runs on the screen; the scroll and
// the reveal of collected rewards run on the manager, so they finish when the screen is hidden.
// While shown it takes the keys from the menu below; the back key closes it as its close button
// does (not while a reward is ready).
#include "Game/Menus/CalendarViewSize.h"
#include "Game/Services/DailyRewardTypes.h"
#include "Game/Utility/AtlasSprite.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/Text/StringBuilder.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class DailyRewardScreen final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DailyRewardScreen, ZelvoEngine::MonoBehaviour)
public:
    using NameKeys = managed::Dictionary<RewardType, managed::Ref<managed::String>>;
    using Labels = managed::Array<managed::Ref<ZelvoEngine::TextMesh>>;
    using Slots = managed::Array<managed::Ref<ZelvoEngine::Transform>>;
    using LanguageTable = managed::Dictionary<managed::Ref<managed::String>, int32_t>;

    static constexpr float kSlotSpacing = 6.8f;
    static constexpr float kScaleRange = 11.0f;
    static constexpr const char* kSlotPrefabPath = "DailyRewards/DaySlot";
    static constexpr const char* kDayNumberKey = "DAILY_REWARD_DAY";
    static constexpr const char* kFirstDayKey = "DAILY_REWARD_FIRST_DAY";
    static constexpr const char* kOutOfRangeText = "";
    static constexpr const char* kDayNumberSuffixFormat = " {0}";
    static constexpr char16_t kRemovedCharacter = u' ';
    static constexpr const char* kTimeOutKey = "DAILY_REWARD_NO_CONNECTION";
    static constexpr const char* kWaitingKey = "DAILY_REWARD_COME_BACK";
    static constexpr int32_t kBackKey = 27;
    static constexpr const char* kCollectNowKey = "DAILY_REWARD_COLLECT_NOW";
    // Keys of the remaining time's parts, each a number and its unit in the language's words.
    static constexpr const char* kHoursKey = "DAILY_REWARD_HOURS";
    static constexpr const char* kMinutesKey = "DAILY_REWARD_MINUTES";
    static constexpr const char* kSecondsKey = "DAILY_REWARD_SECONDS";
    // The parts' forms of a scene without texts.
    static constexpr const char* kHoursFormat = "{0}h";
    static constexpr const char* kMinutesFormat = "{0}m";
    static constexpr const char* kSecondsFormat = "{0}s";
    static constexpr const char* kMultiRewardKey = "DAILY_REWARD_SEVERAL_ITEMS";
    static constexpr const char* kGainPrefix = "+";

    managed::Ref<managed::String> multiRewardKey;
    managed::Ref<NameKeys> rewardNameKeys;
    managed::Ref<ZelvoEngine::Transform> strip;
    managed::Ref<ZelvoEngine::Component> opener;
    managed::Ref<ZelvoEngine::Component> closeButton;
    float scrollDuration = 1.0f;
    managed::Ref<ZelvoEngine::Component> loadingIndicator;
    managed::Ref<ZelvoEngine::AnimationCurve> motionCurve;
    managed::Ref<ZelvoEngine::AnimationCurve> slotScaleCurve;
    managed::Ref<ZelvoEngine::GameObject> rewardNameObject;
    managed::Ref<ZelvoEngine::GameObject> timerObject;
    managed::Ref<ZelvoEngine::Component> actionPanel;
    managed::Ref<AtlasSprite> buttonSprite;
    managed::Ref<managed::String> readySprite;
    managed::Ref<managed::String> waitingSprite;
    managed::Ref<Labels> dayLabels;
    managed::Ref<ZelvoEngine::TextMesh> statusLabel;
    managed::Ref<ZelvoEngine::Transform> firstDayStretch;
    managed::Ref<ZelvoEngine::Renderer> firstDayRenderer;
    managed::Ref<CalendarViewSize> viewSize;
    managed::Ref<ZelvoEngine::GameObject> collectSound;
    managed::Ref<ZelvoEngine::GameObject> scrollSound;
    managed::Ref<ZelvoEngine::TextMesh> rewardNameLabel;
    managed::Ref<ZelvoEngine::TextMesh> timerLabel;
    managed::Ref<Slots> slots;
    bool busy = false;
    bool readyShown = false;
    bool timedOut = false;
    float timeout = 15.0f;
    managed::Ref<managed::StringBuilder> timerText;
    int32_t lastSeconds = 0;

    static managed::Ref<LanguageTable> languageIndex;
    // The frame time of the coroutines: the engine's, or a test's.
    static float (*frameTime)();

    void Construct();

    // Engine messages.
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void Update() { UpdateTimer(); }

    void Show();
    void Hide();
    void OnCollectPressed();
    void OnKey(int32_t code);
    void BuildSlots();
    void ScaleSlots();
    void ScrollToDay(int32_t day, bool immediate);
    void UpdateDayLabels(int32_t day);
    void SetDayLabel(managed::Ref<ZelvoEngine::TextMesh> label, managed::Ref<managed::String> key, int32_t number);
    void ShowRewardName(RewardItem item, bool several);
    void ShowRewardReady();
    void UpdateTimer();
    static void SetLabel(managed::Ref<ZelvoEngine::TextMesh> label, managed::Ref<managed::String> key, int32_t width,
                         managed::Ref<managed::String> suffix);
    static float GetLabelScale(bool firstDay);
    // The remaining-time text of a number of seconds: hours and minutes only when not zero.
    static managed::Ref<managed::String> FormatRemaining(int64_t seconds);

    // Waits for the server time and lays the calendar out; runs on the screen.
    managed::IEnumerator OpenRoutine();
    // Reveals the collected day, then slides the strip to the next day (back to day 0 after the
    // last); runs on the manager.
    managed::IEnumerator ScrollRoutine(int32_t day);
    // Bounces the icon of each reward of the day.
    managed::IEnumerator RevealRoutine(int32_t day);

private:
    bool HasServerTime() const;
    static int32_t NameWidth();
    void ShowWaitingName();
    void SetStripX(float x);
    void TakeKeys(bool take);
    bool m_KeysTaken = false;
};
}  // namespace Game
