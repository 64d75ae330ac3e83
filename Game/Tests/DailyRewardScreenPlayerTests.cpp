// The daily reward calendar's screen in the player: its labels and remaining time, its opening
// coroutine against a time service of the tests' own, and the reveal and scroll after a collection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/DailyRewardScreen.h"
#include "Game/Menus/DaySlot.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/LocalizationManager.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace dailyrewardscreentests
{
using Game::DailyRewardManager;
using Game::DailyRewardScreen;
using Game::DaySlot;
using Game::DaySlotState;
using Game::RewardItem;
using Game::RewardType;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }
// A null text becomes a visible marker, so a label without text fails its comparison with a
// readable message instead of being dereferenced.
std::string U(const Ref<String>& text) { return text ? text->ToUtf8() : "<null>"; }

// Answers only when the test says so.
class HeldTimeService final : public Game::NetworkTimeService
{
    MANAGED_CLASS(HeldTimeService, Game::NetworkTimeService)
public:
    // Requests in the order they came, each with both its callbacks. Get appends here and
    // AnswerAll drains it; the failure callbacks are kept but not invoked by these tests.
    std::vector<std::pair<Ref<Success>, Ref<Failure>>> calls;

    // Returns without invoking either callback, so a request stays open over as many frames as a
    // test runs before AnswerAll.
    void Get(Ref<Success> onSuccess, Ref<Failure> onFailure) override { calls.emplace_back(onSuccess, onFailure); }
    // Answers every call still waiting.
    void AnswerAll(int64_t time)
    {
        // The list is moved out before a callback runs, because a callback may ask for the time
        // again. Such a request lands in the emptied member and waits for the next AnswerAll,
        // whereas appending to the vector being walked would invalidate the loop's iterators.
        auto waiting = std::move(calls);
        // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
        // before Get can append to it again.
        calls.clear();
        for (auto& call : waiting)
            call.first->Invoke(time);
    }
};

// What the reachability hook reports. SetUp puts it back to 2 for each test; a test sets 0 to take
// the network away while the scene is running.
int g_Reachability = 2;
int TestReachability() { return g_Reachability; }

// A whole multiple of kDay (20454 * 86400), so kMidnight + n * kDay is again a UTC midnight.
constexpr int64_t kMidnight = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr int64_t kDay = 86400;

// Fixture for the calendar built by hand. A test first stores the state it wants, then calls
// MakeManager and MakeScreen in that order, and from there moves time in two separate ways:
// RunFrames advances the frames, at 60 to the second, while m_Time hands out server times. The
// manager, the state and the hooks are statics shared by all tests, so SetUp and TearDown have to
// reset whatever a test touches.
class DailyRewardScreenTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a called function leaves just that function; the wrapper makes
        // SetUp stop too, so nothing is started on a failed build.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"DailyRewardManager", "DailyRewardScreen", "DaySlot", "RewardIconView", "CalendarViewSize", "AtlasSprite",
             "LocalizationManager"},
            "")));
        Game::ProgressStore::OpenStore(S(m_Bundle.File("progress.dat")));
        m_Time = managed::New<HeldTimeService>();
        // The service, the hook and the store are in place before Start, so even the first frame
        // finds the test's own and not the real ones.
        Game::NetworkTimeService::installed = m_Time;
        g_Reachability = 2;
        SetInternetReachabilityHook(&TestReachability);
        // The state is static and would carry over from the test before. Clearing it also stands
        // in for a fresh process: what a test wants to survive a restart has to come from the
        // store.
        DailyRewardManager::state = Game::DailyRewardState{};
        DailyRewardManager::screenOpen = false;
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        // Quitting comes before the log is read, so an exception logged on the way out fails the
        // test as well, and before the statics are cleared, so the scene's objects still find them
        // while the application ends.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // These statics outlive the fixture. Left set, they would hand the next test the service,
        // manager, texts, atlas and store of a scene that is gone.
        Game::NetworkTimeService::installed = nullptr;
        SetInternetReachabilityHook(nullptr);
        DailyRewardManager::instance = nullptr;
        DailyRewardManager::screenOpen = false;
        Game::LocalizationManager::instance = nullptr;
        Game::SpriteAtlas::instance = nullptr;
        DailyRewardScreen::languageIndex = nullptr;
        Game::ProgressStore::Store = nullptr;
    }

    Ref<ZelvoEngine::GameObject> Make(const std::string& name, const Ref<ZelvoEngine::Transform>& parent = nullptr)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(S(name));
        if (parent)
            object->get_transform()->SetParent(parent, false);
        return object;
    }
    Ref<ZelvoEngine::TextMesh> Text(const std::string& name, const Ref<ZelvoEngine::Transform>& parent)
    {
        Ref<ZelvoEngine::GameObject> object = Make(name, parent);
        object->AddComponent<ZelvoEngine::MeshRenderer>();
        return object->AddComponent<ZelvoEngine::TextMesh>();
    }
    // An object the resources answer for the path.
    void Store(const std::string& path, const Ref<ZelvoEngine::GameObject>& object)
    {
        std::string key = path;
        // The resource container is keyed by lower-case paths here. The cast to unsigned char is
        // needed because tolower is undefined for negative char values.
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The entry holds an instance id and no reference, so the object has to stay in the scene
        // for as long as the path is to be answered.
        GetResourceManager()->GetContainer().emplace(key, object->GetInstanceID());
    }
    // Parked far off, so the prefabs take no part in the screen's scaling.
    Ref<ZelvoEngine::GameObject> IconPrefab(const std::string& path)
    {
        // The object carries its whole path as its name. The three-item test relies on this when
        // it counts the revealed icons as the path followed by "(Clone)".
        Ref<ZelvoEngine::GameObject> icon = Make(path);
        icon->get_transform()->set_position(ZelvoEngine::Vector3(1000, 1000, 0));
        Ref<Game::RewardIconView> view = icon->AddComponent<Game::RewardIconView>();
        view->normalObject = Make("Normal", icon->get_transform());
        view->highlightedObject = Make("Lit", icon->get_transform());
        Store(path, icon);
        return icon;
    }
    void StorePrefabs()
    {
        IconPrefab(DaySlot::kSeveralItemsIconPath);
        for (const char* path : DaySlot::kIconPaths)
            IconPrefab(path);
        Ref<ZelvoEngine::GameObject> slot = Make("SlotPrefab");
        slot->get_transform()->set_position(ZelvoEngine::Vector3(1000, 1000, 0));
        Ref<DaySlot> day = slot->AddComponent<DaySlot>();
        day->iconAnchor = Make("Anchor", slot->get_transform())->get_transform();
        day->amountObject = Text("Amount", slot->get_transform())->get_gameObject();
        day->collectedMark = Make("Collected", slot->get_transform());
        day->normalFrame = Make("Frame", slot->get_transform());
        day->highlightFrame = Make("Lit", slot->get_transform());
        // The fields were filled after AddComponent, so Awake is run by hand to see them. The
        // manager and the screen avoid this by staying inactive until their fields are set.
        day->Awake();
        Store(DailyRewardScreen::kSlotPrefabPath, slot);
    }
    // Thirty days of one solution token each (day i gives i + 1); day 2 gives three items.
    Ref<DailyRewardManager> MakeManager()
    {
        Ref<ZelvoEngine::GameObject> host = Make("Rewards");
        // Inactive while the days are filled in, so the manager starts up with the complete
        // calendar when the host is activated below.
        host->SetActive(false);
        Ref<DailyRewardManager> manager = host->AddComponent<DailyRewardManager>();
        manager->days = managed::New<DailyRewardManager::Days>();
        for (int i = 0; i < DailyRewardManager::kDayCount; ++i)
        {
            auto set = managed::New<Game::DayRewardSet>();
            set->giveAll = true;
            set->items = managed::New<Game::DayRewardSet::Items>();
            // The amount tells the days apart in the token counter: collecting day 0 raises it by
            // 1, day 2 by 3.
            set->items->Add(RewardItem(RewardType::SolutionToken, i + 1));
            if (i == 2)
            {
                set->items->Add(RewardItem(RewardType::PowerUpA, 1));
                set->items->Add(RewardItem(RewardType::PowerUpD, 2));
            }
            manager->days->Add(set);
        }
        host->SetActive(true);
        return manager;
    }
    Ref<DailyRewardScreen> MakeScreen(bool withPrefabs = true)
    {
        // The prefabs must be stored before the host is activated, because the strip's slots are
        // made from them when the screen starts. Without them the screen logs the missing prefab.
        if (withPrefabs)
            StorePrefabs();
        Ref<ZelvoEngine::GameObject> host = Make("Screen");
        // Inactive until every field below is set; the screen's start reads them.
        host->SetActive(false);
        Ref<ZelvoEngine::Transform> at = host->get_transform();
        Ref<DailyRewardScreen> screen = host->AddComponent<DailyRewardScreen>();
        screen->strip = Make("Strip", at)->get_transform();
        // Unlike the other parts the opener is not a child of the screen's host: it has to be
        // visible again when the screen hides itself by deactivating that host.
        screen->opener = Make("Opener")->get_transform();
        screen->closeButton = Make("Close", at)->get_transform();
        screen->loadingIndicator = Make("Loading", at)->get_transform();
        screen->actionPanel = Make("Actions", at)->get_transform();
        screen->rewardNameObject = Text("RewardName", at)->get_gameObject();
        screen->timerObject = Text("Timer", screen->actionPanel->get_transform())->get_gameObject();
        screen->statusLabel = Text("Status", at);
        screen->firstDayStretch = Make("Stretch", at)->get_transform();
        screen->firstDayRenderer = Make("FirstDay", at)->AddComponent<ZelvoEngine::MeshRenderer>();
        screen->viewSize = host->AddComponent<Game::CalendarViewSize>();
        // The collect button's sprite: "ready" 64 pixels wide, "waiting" 32, from the shared atlas.
        Ref<ZelvoEngine::GameObject> button = Make("Button", at);
        button->AddComponent<ZelvoEngine::MeshFilter>();
        button->AddComponent<ZelvoEngine::MeshRenderer>();
        screen->buttonSprite = button->AddComponent<Game::AtlasSprite>();
        screen->buttonSprite->fitCollider = false;
        // Begins with the waiting sprite, so finding "ready" later proves that the screen changed
        // it.
        screen->buttonSprite->spriteId = S("waiting");
        Ref<Game::SpriteAtlas> atlas = gametest::InactiveManager<Game::SpriteAtlas>("Atlas");
        Ref<Game::SpriteAtlas::SpriteList> sprites = managed::New<Game::SpriteAtlas::SpriteList>();
        // The two widths differ so that builtWidth shows which sprite the quad was really built
        // for, and not merely which id was set.
        for (auto [id, width] : {std::pair{"ready", 64}, std::pair{"waiting", 32}})
            sprites->Add(managed::New<Game::SpriteDef>(S(id), S("n"), S(""), nullptr, 0, 0, width, 16, 0, 0, 0, 0, width, 16, 0, 0));
        atlas->FillDictionary(sprites);
        Game::SpriteAtlas::instance = atlas;
        screen->readySprite = S("ready");
        screen->waitingSprite = S("waiting");
        screen->dayLabels = DailyRewardScreen::Labels::New(3);
        // Each label gets a holder of its own, since the screen shows or hides a label through its
        // parent; a shared parent would switch all three together.
        for (int i = 0; i < 3; ++i)
            (*screen->dayLabels)[i] = Text("Day" + std::to_string(i), Make("DayHolder" + std::to_string(i), at)->get_transform());
        // One second and straight curves make the motion predictable: a scroll takes about 60
        // frames, and the slot scale falls evenly from 1 to 0.5.
        screen->scrollDuration = 1.0f;
        screen->motionCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 0, 1, 1);
        screen->slotScaleCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 1, 1, 0.5f);
        host->SetActive(true);
        RunFrames(1);  // Start lays the strip out and hides the screen
        return screen;
    }
    // Frames until the condition holds (at most `limit`); the count, or -1.
    template <class Condition>
    int FramesUntil(Condition condition, int limit = 600)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            // The frame runs before the condition is tested, so the result is at least 1 even if
            // the condition held beforehand. The default limit of 600 frames is ten seconds.
            RunFrames(1);
            if (condition())
                return frame;
        }
        return -1;
    }
    // Looks at the object's own flag and not at its parents, so a part can count as shown while
    // the whole screen is inactive.
    static bool Shown(const Ref<ZelvoEngine::Component>& component) { return component->get_gameObject()->get_activeSelf(); }
    // A state where day `day` is the current one and its window opens an hour after `now`.
    static void WaitingOnDay(int32_t day, int64_t now)
    {
        Game::DailyRewardState waiting;
        waiting.day = day;
        waiting.pendingDay = -1;
        // With now = kMidnight - 3600 the window runs from kMidnight to kMidnight + kDay, which is
        // how the tests make a day open exactly at the time they answer.
        waiting.windowStart = now + 3600;
        waiting.windowEnd = now + 3600 + kDay;
        // Both copies are written: the saved one for a manager that is created or reloaded
        // afterwards, the static one for a manager that is already running.
        DailyRewardManager::SaveState(waiting);
        DailyRewardManager::state = waiting;
    }

    Ref<HeldTimeService> m_Time;
};
}  // namespace dailyrewardscreentests

using namespace dailyrewardscreentests;

MANAGED_REGISTER(dailyrewardscreentests::HeldTimeService, "GameTests", "", "HeldTimeService")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(calls);
}

// The remaining time's parts take their units from the texts: the demo's words in each language.
TEST_F(DailyRewardScreenTest, TheRemainingTimeTakesItsUnitsFromTheTextsOfTheLanguage)
{
    // No localisation manager exists yet, so the built-in units are used. 14449 seconds are 4
    // hours, 0 minutes and 49 seconds.
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(4 * 3600 + 49)), "4h 0m 49s") << "a scene without texts";
    Ref<Game::LocalizationManager> words = gametest::InactiveManager<Game::LocalizationManager>("Words");
    Game::LocalizationManager::instance = words;
    const auto use = [&words](const char* code, const char* hours, const char* minutes, const char* seconds) {
        words->currentLanguage = S(code);
        // Emptied first, because the second language adds the same three keys again.
        words->texts->Clear();
        for (const auto& [key, text] : {std::pair{DailyRewardScreen::kHoursKey, hours},
                                        {DailyRewardScreen::kMinutesKey, minutes}, {DailyRewardScreen::kSecondsKey, seconds}})
            words->texts->Add(S(key), managed::New<Game::LocalizedText>(S(text)));
    };
    use("en", "{0}h", "{0}m", "{0}s");
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(5400)), "1h 30m 0s");
    // Leading parts that are zero are left out, but from the first part shown everything below it
    // follows: 59 gives seconds alone, while 3600 still gives "0m 0s" after the hour.
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(59)), "59s");
    // 172861 seconds are 48 * 3600 + 60 + 1; the hours are not wrapped at 24.
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(2 * kDay + 61)), "48h 1m 1s") << "days count as hours";
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(4 * 3600 + 49)), "4h 0m 49s") << "no part dropped between two shown";
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(3600)), "1h 0m 0s");
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(60)), "1m 0s");
    use("de", "{0} Std.", "{0} Min.", "{0} Sek.");
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(4 * 3600 + 49)), "4 Std. 0 Min. 49 Sek.");
    EXPECT_EQ(U(DailyRewardScreen::FormatRemaining(59)), "59 Sek.");
}

TEST_F(DailyRewardScreenTest, TheRemainingTimeAndTheDayLabelsFollowTheDayAndTheLanguage)
{
    // Has to come before an instance is installed below, as it checks the scale used when there is
    // none.
    EXPECT_FLOAT_EQ(DailyRewardScreen::GetLabelScale(true), 0.65f) << "no localisation";

    MakeManager();
    Ref<DailyRewardScreen> screen = MakeScreen();
    Ref<Game::LocalizationManager> localizer = gametest::InactiveManager<Game::LocalizationManager>("Texts");
    Game::LocalizationManager::instance = localizer;
    localizer->currentLanguage = S("en");
    screen->UpdateDayLabels(0);
    const Ref<ZelvoEngine::TextMesh> middle = (*screen->dayLabels)[1];
    // Day 0 has no day before it and stands alone, so of the three holders the middle one is
    // active.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*screen->dayLabels)[i]->get_transform()->get_parent()->get_gameObject()->get_activeSelf(), i == 1) << i;
    // The localizer holds no texts, so a label shows the key itself. That lets the test name the
    // key that was chosen without any translation.
    EXPECT_EQ(U(middle->get_text()), DailyRewardScreen::kFirstDayKey);
    EXPECT_FLOAT_EQ(middle->get_transform()->get_localScale().x, 0.8f);

    localizer->currentLanguage = S("zh");
    screen->UpdateDayLabels(4);
    EXPECT_EQ(U((*screen->dayLabels)[0]->get_text()), std::string(DailyRewardScreen::kDayNumberKey));
    EXPECT_FLOAT_EQ(middle->get_transform()->get_localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(DailyRewardScreen::GetLabelScale(true), 1.0f);
    localizer->currentLanguage = S("fr");
    EXPECT_FLOAT_EQ(DailyRewardScreen::GetLabelScale(false), 0.8f) << "a language outside the three";
    // Index 29 is the last of the 30 days, so the right label, which stands for the following day,
    // would need index 30.
    screen->UpdateDayLabels(29);
    EXPECT_EQ(U((*screen->dayLabels)[2]->get_text()), DailyRewardScreen::kOutOfRangeText) << "no day 31";
}

TEST_F(DailyRewardScreenTest, WithoutANetworkTheOpeningTimesOutInTheSecondFrame)
{
    MakeManager();
    Ref<DailyRewardScreen> screen = MakeScreen();
    // Taken away only after the screen has started, so the loss affects the opening alone. The
    // held time requests are not answered in this test, so the timeout cannot come from a reply.
    g_Reachability = 0;
    screen->Show();
    EXPECT_TRUE(Shown(screen->loadingIndicator));
    EXPECT_FALSE(Shown(screen->closeButton));
    RunFrames(1);
    EXPECT_TRUE(screen->timedOut);
    EXPECT_TRUE(Shown(screen->closeButton));
    EXPECT_FALSE(Shown(screen->loadingIndicator));
    // The message is switched through its renderer, so the activity of its object would say
    // nothing here.
    EXPECT_TRUE(screen->statusLabel->GetComponent<ZelvoEngine::Renderer>()->get_enabled());
    EXPECT_FALSE(DailyRewardManager::IsScreenOpen());
    screen->Hide();
    EXPECT_TRUE(Shown(screen->opener)) << "nothing is ready: the screen closes";
}

TEST_F(DailyRewardScreenTest, ATimeAfterOneAndAHalfSecondsShowsTheCloseButtonHalfASecondAfterTheLayout)
{
    Ref<DailyRewardManager> manager = MakeManager();
    Ref<DailyRewardScreen> screen = MakeScreen();
    // The manager and the screen exist already, so the static state must change along with the
    // saved one. The window opens at kMidnight + 3600, and the time answered below is still an
    // hour short of it.
    WaitingOnDay(3, kMidnight);
    screen->Show();
    RunFrames(90);  // 1.5 s
    EXPECT_FALSE(Shown(screen->closeButton));
    // One answer serves all the requests held: the one from the manager's start and the one from
    // opening the screen.
    m_Time->AnswerAll(kMidnight);
    RunFrames(1);
    EXPECT_TRUE(DailyRewardManager::IsScreenOpen());
    EXPECT_TRUE(Shown(screen->strip));
    // The slots stand 6.8 units apart and the strip moves left to bring the current day to the
    // middle, so day 3 lies at -20.4.
    EXPECT_FLOAT_EQ(screen->strip->get_localPosition().x, -6.8f * 3);
    EXPECT_EQ(screen->slots->GetLength(), 30);
    EXPECT_FALSE(Shown(screen->closeButton));
    const int frames = FramesUntil([&] { return Shown(screen->closeButton); });
    EXPECT_NEAR(frames, 30, 2) << "half a second";

    RunFrames(61);  // the text changes with the next whole second
    EXPECT_EQ(U(screen->timerLabel->get_text()), U(DailyRewardScreen::FormatRemaining(DailyRewardManager::GetSecondsUntilStart())));
    // The window was 3600 seconds away when the time arrived and about a second and a half of
    // frames has passed; the bound leaves room for a slow run.
    EXPECT_GT(DailyRewardManager::GetSecondsUntilStart(), 3590);
    EXPECT_EQ(U(screen->rewardNameLabel->get_text()), DailyRewardScreen::kWaitingKey);
    screen->Hide();
    EXPECT_FALSE(screen->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(DailyRewardManager::IsScreenOpen());
}

// Day 0 opened in an earlier start (the next day's window stored with it) and was left: the first
// time of a restart offers it again and it can be collected; a day still waiting is not shown.
TEST_F(DailyRewardScreenTest, ADayLeftOpenInAnEarlierStartIsOfferedAgainAfterARestart)
{
    Game::DailyRewardState left;
    left.day = 0;
    left.pendingDay = 0;
    // The stored window is already that of day 1 and opens a day after kMidnight. The answer below
    // lies 23 hours before it, so the offer can come only from pendingDay.
    left.windowStart = kMidnight + kDay;
    left.windowEnd = kMidnight + 2 * kDay;
    // The static state is left as SetUp cleared it, so the manager has to load this from the
    // store, as after a real restart.
    DailyRewardManager::SaveState(left);
    MakeManager();
    Ref<DailyRewardScreen> screen = MakeScreen();
    ASSERT_FALSE(screen->get_gameObject()->get_activeSelf());
    m_Time->AnswerAll(kMidnight + 3600);
    EXPECT_TRUE(screen->get_gameObject()->get_activeSelf()) << "the pending day is offered";
    RunFrames(2);
    ASSERT_TRUE(DailyRewardManager::IsRewardAvailable());
    screen->OnCollectPressed();
    EXPECT_EQ(Game::ProgressStore::GetConsumable1(), 1) << "day 0's token";
    EXPECT_EQ(DailyRewardManager::GetDay(), 1);
    FramesUntil([&] { return !screen->busy; });
    screen->Hide();

    // Day 1's window now opens at kMidnight + 7200, an hour after the time answered below.
    WaitingOnDay(1, kMidnight + 3600);
    // Read back from the store to play another restart without building a second manager.
    DailyRewardManager::state = DailyRewardManager::LoadState();
    DailyRewardManager::get_Instance()->RequestServerTime();
    m_Time->AnswerAll(kMidnight + 3600);
    EXPECT_FALSE(screen->get_gameObject()->get_activeSelf()) << "day 1 waits for its window";
}

TEST_F(DailyRewardScreenTest, ADayOfThreeItemsRevealsEachWithItsOwnCopyThenTheStripScrolls)
{
    WaitingOnDay(2, kMidnight - 3600);  // day 2 opens now
    Ref<DailyRewardManager> manager = MakeManager();
    Ref<DailyRewardScreen> screen = MakeScreen();
    // The answer equals windowStart to the second, so this also checks that the first second of
    // the window counts as open.
    m_Time->AnswerAll(kMidnight);
    EXPECT_TRUE(screen->get_gameObject()->get_activeSelf()) << "the manager shows the screen when the day opens";
    RunFrames(1);
    m_Time->AnswerAll(kMidnight + 1);  // the opening screen asked again
    RunFrames(1);
    ASSERT_TRUE(screen->readyShown);
    EXPECT_EQ(U(screen->buttonSprite->spriteId), "ready");
    EXPECT_EQ(screen->buttonSprite->builtWidth, 64) << "the button's quad is built for the ready sprite";
    EXPECT_FALSE(Shown(screen->closeButton));
    screen->Hide();
    EXPECT_TRUE(screen->get_gameObject()->get_activeSelf()) << "a ready reward keeps the screen open";
    EXPECT_EQ(U(screen->rewardNameLabel->get_text()), DailyRewardScreen::kMultiRewardKey);

    const int tokensBefore = Game::ProgressStore::GetConsumable1();
    auto copies = [this] {
        int count = 0;
        for (const char* path : DaySlot::kIconPaths)
            count += CountObjectsNamed(std::string(path) + "(Clone)");
        return count;
    };
    // The strip's slots may hold copies of the same icons already, so the reveal is measured as
    // the rise over this count.
    const int copiesBefore = copies();
    screen->OnCollectPressed();
    EXPECT_EQ(U(screen->buttonSprite->spriteId), "waiting");
    EXPECT_EQ(screen->buttonSprite->builtWidth, 32);
    // Checked before another frame runs: the reward is credited at the press and does not depend
    // on the reveal being played to its end.
    EXPECT_EQ(Game::ProgressStore::GetConsumable1(), tokensBefore + 3);
    EXPECT_TRUE(screen->busy);
    int mostCopies = 0;
    Ref<DaySlot> slot = (*screen->slots)[2]->GetComponent<DaySlot>();
    // The condition also samples the copies once per frame, before it looks at the state, so the
    // peak is caught even though each copy has gone by the time the reveal ends.
    const int revealed = FramesUntil([&] {
        mostCopies = std::max(mostCopies, copies() - copiesBefore);
        return slot->get_IconView()->get_State() == DaySlotState::Collected;
    });
    EXPECT_NEAR(revealed, 180, 4) << "three bounces of a second";
    EXPECT_EQ(mostCopies, 1) << "each item its own copy, one at a time";
    EXPECT_EQ(copies(), copiesBefore) << "every copy is gone";
    RunFrames(30);
    // Half a second after the reveal the strip is still at -13.6, because the scroll to the next
    // day needs a new server time.
    EXPECT_FLOAT_EQ(screen->strip->get_localPosition().x, -6.8f * 2) << "the strip waits for the time";
    m_Time->AnswerAll(kMidnight + 10);
    const int scrolled = FramesUntil([&] { return !screen->busy; });
    // Counted from the answer, so it measures the scroll alone: scrollDuration of one second is 60
    // frames.
    EXPECT_NEAR(scrolled, 60, 3) << "a second of scrolling";
    EXPECT_FLOAT_EQ(screen->strip->get_localPosition().x, -6.8f * 3);
    EXPECT_TRUE(Shown(screen->closeButton));
    EXPECT_FLOAT_EQ(screen->viewSize->get_size(), 21.0f);
}

TEST_F(DailyRewardScreenTest, CollectingTheLastDayScrollsBackToTheFirstDayLayout)
{
    WaitingOnDay(29, kMidnight - 3600);
    Ref<DailyRewardManager> manager = MakeManager();
    Ref<DailyRewardScreen> screen = MakeScreen();
    m_Time->AnswerAll(kMidnight);
    RunFrames(1);
    m_Time->AnswerAll(kMidnight + 1);  // the opening screen asked again
    RunFrames(1);
    ASSERT_TRUE(screen->readyShown);
    screen->OnCollectPressed();
    // One past the last index. The wrap to 0 comes later, once the next server time has arrived.
    EXPECT_EQ(DailyRewardManager::GetDay(), 30);
    RunFrames(90);  // the reveal of the one item and its pause
    // AnswerAll reaches only requests already made, so the reveal and its pause are played out
    // first.
    m_Time->AnswerAll(kMidnight + 100);
    // FramesUntil returns -1 at its limit, so a positive count means the scroll really ended; the
    // values below are its final ones.
    ASSERT_GT(FramesUntil([&] { return !screen->busy; }), 0);
    // The strip goes back to its start and not on to a 31st place, which would lie at -204.
    EXPECT_FLOAT_EQ(screen->strip->get_localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(screen->viewSize->get_size(), 16.0f);
    EXPECT_FLOAT_EQ(screen->firstDayStretch->get_localScale().x, 1.8f);
    EXPECT_TRUE(screen->firstDayRenderer->get_enabled());
    EXPECT_EQ(DailyRewardManager::GetDay(), 0) << "the calendar restarted";
    EXPECT_EQ(DailyRewardManager::GetSlotState(0), DaySlotState::Locked) << "day 0 waits for the next midnight";
}

TEST_F(DailyRewardScreenTest, WithoutASlotPrefabTheScreenSaysSoAndStillOpens)
{
    MakeManager();
    Ref<DailyRewardScreen> screen = MakeScreen(false);
    EXPECT_EQ(m_Log.CountContaining("no day slot prefab"), 1u);
    // Nothing was stored beforehand, so this is a first start, for which the first server time
    // opens day 0 without waiting for a midnight.
    m_Time->AnswerAll(kMidnight);  // day 0 opens: the manager shows the screen
    RunFrames(1);
    m_Time->AnswerAll(kMidnight + 1);
    RunFrames(1);
    EXPECT_TRUE(screen->readyShown);
    EXPECT_TRUE(DailyRewardManager::IsScreenOpen());
    screen->OnCollectPressed();
    EXPECT_EQ(Game::ProgressStore::GetConsumable1(), 1) << "the day is collected all the same";
    m_Time->AnswerAll(kMidnight + 2);
    // With no slot there is no icon to reveal; the screen must still come to rest and not stay
    // busy for good.
    EXPECT_GT(FramesUntil([&] { return !screen->busy; }), 0);
}
