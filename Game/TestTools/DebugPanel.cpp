/*
 * Draws a grid of buttons over the game and runs a test action for the one pressed. On each pass
 * OnGUI asks Label for a cell's text, draws a button where there is one, and hands a pressed cell
 * to Press, which switches on column and row. Many actions write to ProgressStore; others go to
 * singletons that may be absent and are tested first. Label and Press must agree, since a case is
 * reached from the grid only through a cell that has text. Awake has to run before the first
 * drawing, because it sets the cell sizes.
 */
#include "Game/TestTools/DebugPanel.h"

#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TestDeviceLink.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/GameTimer.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Time/DateTime.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::DebugPanel, Game::kGameImage, "", "DebugPanel")
{
    MANAGED_FIELD(CellHeight);
    MANAGED_FIELD(CellWidth);
    MANAGED_FIELD(SkinReady);
    MANAGED_FIELD(Skin);
    MANAGED_FIELD(TestDeviceBusy);
    MANAGED_STATIC_FIELD(StateKey);
    MANAGED_STATIC_FIELD(CloudReadHandler);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnGUI);
    MANAGED_METHOD(Press);
    MANAGED_METHOD(CompleteLevel);
    MANAGED_METHOD(CompleteEpisodesButOne);
    MANAGED_METHOD(CompleteEveryLevel);
    MANAGED_METHOD(ToggleFrameRate);
    MANAGED_METHOD(OnTestDeviceRegistered);
    MANAGED_METHOD(OnTestDeviceUnregistered);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<String> DebugPanel::StateKey = String::FromUtf8("debug_state");
Ref<DebugPanel::BoolResult> DebugPanel::CloudReadHandler;

namespace
{
// The fixed labels by column and row; null: no button there.
constexpr const char* kDebugLabels[DebugPanel::kColumns][DebugPanel::kRows] = {
    {"Menu", "Erase save", "Complete all but one", "Complete all", nullptr, "Reset achievements", nullptr},
    {"Items 99", nullptr, nullptr, "Open all levels", nullptr, "Boost 1 +3", "Boosts +3"},
    {nullptr, nullptr, nullptr, nullptr, "Random items", nullptr, "Reset count"},
    {"State 3", "State 1", "State 2 soon", "Skip intro", nullptr, "Random picks", nullptr},
    {nullptr, "Boosts +99", "Cloud write", "Cloud read", "Cloud delete", "Hints on", nullptr},
    {"Coins +1000", "Offer seen", "Claim reset", "Claim now", "Claim -5 min", nullptr, nullptr},
};

Ref<String> DebugText(const char* text) { return String::FromUtf8(text); }
Ref<String> DebugText(const std::string& text) { return String::FromUtf8(text); }

void SetLocalInt(const char* key, int32_t value) { ProgressStore::SetInt(DebugText(key), value, ProgressStore::LocalStore); }
void SetLocalBool(const char* key, bool value) { ProgressStore::SetBool(DebugText(key), value, ProgressStore::LocalStore); }

// Hands over the level list of each episode; a missing registry, a missing episode list or a null
// entry is passed over without a call.
template <class Visit>
void ForEachEpisode(Visit visit)
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameDataRegistry::Episodes> episodes = data ? data->episodes : nullptr;
    for (int32_t i = 0; episodes && i < episodes->get_Count(); ++i)
        if (Ref<LevelList> episode = episodes->get_Item(i))
            visit(episode->content);
}

// Takes a plain function pointer, so a lambda passed in cannot capture anything. Missing data and
// null items are passed over as in ForEachEpisode.
void ForEachItem(void (*visit)(const Ref<ConsumableItem>&))
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameDataRegistry::ItemList> items = data ? data->consumableItems : nullptr;
    for (int32_t i = 0; items && i < items->get_Count(); ++i)
        if (Ref<ConsumableItem> item = items->get_Item(i))
            visit(item);
}

// Adds to the counters numbered 2 to 5; the first one has its own button, case 15 in Press.
void AddEveryBoost(int32_t amount)
{
    ProgressStore::AddConsumable4(amount);
    ProgressStore::AddConsumable2(amount);
    ProgressStore::AddConsumable5(amount);
    ProgressStore::AddConsumable3(amount);
}

// The stored time is written first, so the new value is in place when the timer makes its request.
// With no timer only the stored time changes.
void MoveClaimTime(int64_t to)
{
    GameTimer::WriteClaimTime(to);
    if (Ref<GameTimer> timer = GameTimer::get_Instance())
        timer->RequestServerTime();
}
}  // namespace

void DebugPanel::Awake()
{
    // A sixth of the screen each way: a width of 1200 gives cells about 200 wide, so column 2
    // covers 400 to 600.
    CellHeight = static_cast<float>(ZelvoEngine::Screen::get_height()) * 0.16666667f;
    CellWidth = static_cast<float>(ZelvoEngine::Screen::get_width()) * 0.16666667f;
}

// The name is the key for everything written here, so a level without one is skipped. A level
// named "A1" gets the value 3 under "A1_rating".
void DebugPanel::CompleteLevel(Ref<LevelInfo> level)
{
    if (!level || !level->name)
        return;
    ProgressStore::SetInt(DebugText(level->name->ToUtf8() + kRatingSuffix), 3, ProgressStore::LocalStore);
    ProgressStore::MarkLevelCompleted(level->name);
    for (int32_t goal = 0; goal < 3; ++goal)
        ProgressStore::SetObjectiveState(level->name, goal, false, false);
}

void DebugPanel::CompleteEpisodesButOne()
{
    ForEachEpisode([](const Ref<managed::List<Ref<LevelInfo>>>& levels) {
        const int32_t n = levels->get_Count();
        if (n < 3)
            return;
        // With n = 6 the loop covers 0 to 3 and the skipped index is drawn from 0 to 2, the upper
        // end being excluded. With n = 3 the loop covers only 0, which is also the index skipped,
        // so nothing is completed.
        const int32_t skipped = n > 3 ? ZelvoEngine::Random::Range(0, n - 3) : 0;
        for (int32_t i = 0; i < n - 2; ++i)
            if (i != skipped)
                CompleteLevel(levels->get_Item(i));
    });
}

void DebugPanel::CompleteEveryLevel()
{
    ForEachEpisode([](const Ref<managed::List<Ref<LevelInfo>>>& levels) {
        for (int32_t i = 0; i < levels->get_Count(); ++i)
            CompleteLevel(levels->get_Item(i));
    });
}

void DebugPanel::ToggleFrameRate()
{
    // A rate of 60 becomes 25; another rate, 30 for example, becomes 60. Label makes the same
    // test, so the button names the rate that a press will set.
    ZelvoEngine::Application::set_targetFrameRate(ZelvoEngine::Application::get_targetFrameRate() == 60 ? 25 : 60);
}

void DebugPanel::OnTestDeviceRegistered(bool success)
{
    // The stored flag changes only on success, so after a failure the button offers the same
    // action again. The busy mark is cleared either way.
    if (success)
        SetLocalBool(kTestDeviceKey, true);
    TestDeviceBusy = false;
}

void DebugPanel::OnTestDeviceUnregistered(bool success)
{
    if (success)
        SetLocalBool(kTestDeviceKey, false);
    TestDeviceBusy = false;
}

void DebugPanel::ToggleTestDevice()
{
    TestDeviceLink* link = TestDeviceLink::Get();
    if (!link || !link->HasTestDevice())
        return;
    // Set before the link is called, so that a callback which runs at once can clear it and is not
    // overwritten afterwards.
    TestDeviceBusy = true;
    // Captured by the callback, which keeps the panel object alive until the link has answered.
    const Ref<DebugPanel> self(this);
    const std::string name = link->GetTestDeviceName();
    // The stored flag picks the direction: true unregisters the device, false or a missing value
    // registers it.
    if (ProgressStore::GetBool(DebugText(kTestDeviceKey), false, ProgressStore::LocalStore, nullptr))
        link->UnregisterDevice(name, [self](bool success) { self->OnTestDeviceUnregistered(success); });
    else
        link->RegisterDevice(name, [self](bool success) { self->OnTestDeviceRegistered(success); });
}

// Three cells build their text from the current state and are handled before the table, which
// holds null for them. A null result means that no button is drawn, and the bounds test gives the
// same answer for a cell outside the grid.
Ref<String> DebugPanel::Label(int32_t column, int32_t row)
{
    if (column == 1 && row == 1)
        return DebugText(ZelvoEngine::Application::get_targetFrameRate() == 60 ? "25 fps" : "60 fps");
    if (column == 1 && row == 2)
    {
        Ref<AnalyticsReporter> analytics = AnalyticsReporter::get_Instance();
        // The same two conditions guard case 12 in Press, so the button says "off" exactly when
        // pressing it would change nothing.
        if (!GameConfig::get_AnalyticsEnabled() || !analytics)
            return DebugText("Analytics off");
        return DebugText(analytics->get_LogToFile() ? "Log file on" : "Log file off");
    }
    if (column == 4 && row == 0)
    {
        TestDeviceLink* link = TestDeviceLink::Get();
        // Readiness is tested first, so a store that is not ready is not read and counts as
        // unregistered.
        const bool registered =
            ProgressStore::IsReady() && ProgressStore::GetBool(DebugText(kTestDeviceKey), false, ProgressStore::LocalStore, nullptr);
        const std::string state = TestDeviceBusy ? "Working" : registered ? "Unregister" : "Register";
        return DebugText(state + " | " + (link ? link->GetTestDeviceName() : std::string()));
    }
    const char* label = column >= 0 && column < kColumns && row >= 0 && row < kRows ? kDebugLabels[column][row] : nullptr;
    return label ? DebugText(label) : nullptr;
}

void DebugPanel::Press(int32_t column, int32_t row)
{
    // The tens give the column and the ones the row, so column 2, row 4 is case 24. The codes stay
    // distinct as long as a column has no more than ten rows.
    switch (column * 10 + row)
    {
    case 0: LevelContext::LoadMenuScene(true); break;
    case 1:
        // The defaults go in after the wipe and before the save, so what is saved is the state of
        // a first run. The case then runs on into the achievement reset.
        ProgressStore::DeleteAll();
        ProgressStore::WriteFirstRunDefaults();
        ProgressStore::SaveNow();
        SaveFileStoreHost::DeleteAll();
        [[fallthrough]];
    case 5:
        if (Ref<AchievementReporter> reporter = AchievementReporter::get_Instance())
            reporter->ResetAchievements();
        break;
    case 2: CompleteEpisodesButOne(); break;
    case 3: CompleteEveryLevel(); break;
    case 10:
        // Passes the difference to 99, which may be negative: a stock of 40 gets 59, a stock of
        // 120 gets -21.
        ForEachItem([](const Ref<ConsumableItem>& item) {
            ProgressStore::AddItems(item->stockKey, 99 - ProgressStore::GetItemCount(item->stockKey));
        });
        break;
    case 11: ToggleFrameRate(); break;
    case 12:
        if (Ref<AnalyticsReporter> analytics = AnalyticsReporter::get_Instance(); analytics && GameConfig::get_AnalyticsEnabled())
            analytics->set_LogToFile(!analytics->get_LogToFile());
        break;
    case 13: SetLocalBool(kUnlockAllKey, true); break;
    case 15: ProgressStore::AddConsumable1(3); break;
    case 16: AddEveryBoost(3); break;
    case 24:
    {
        Ref<GameDataRegistry> data = SceneRefs::GetGameData();
        const int32_t m = data && data->consumableItems ? data->consumableItems->get_Count() : 0;
        // Range leaves out its upper end, as the index drawn with Range(0, m) requires. With m = 5
        // there are 1 to 4 picks of 1 to 5 pieces each, and the same item can come up twice. With
        // m below 2 the loop does not run.
        for (int32_t k = m > 1 ? ZelvoEngine::Random::Range(1, m) : 0; k > 0; --k)
            if (Ref<ConsumableItem> item = data->consumableItems->get_Item(ZelvoEngine::Random::Range(0, m)))
                ProgressStore::AddItems(item->stockKey, ZelvoEngine::Random::Range(1, 6));
        break;
    }
    case 26: SetLocalInt(kResetCountKey, 0); break;
    case 30: ProgressStore::SetInt(StateKey, 3, ProgressStore::LocalStore); break;
    case 31: ProgressStore::SetInt(StateKey, 1, ProgressStore::LocalStore); break;
    case 32:
        ProgressStore::SetInt(StateKey, 2, ProgressStore::LocalStore);
        // Stored as text, one minute ahead of the local clock.
        ProgressStore::SetString(DebugText(kNoticeTimeKey), managed::DateTime::get_Now().AddMinutes(1).ToString(), ProgressStore::LocalStore);
        break;
    case 33: SetLocalBool(kSkipIntroKey, true); break;
    case 35:
        SetLocalInt(kRandomAKey, ZelvoEngine::Random::Range(0, 5));
        SetLocalInt(kRandomBKey, ZelvoEngine::Random::Range(1, 4));
        break;
    case 40: ToggleTestDevice(); break;
    case 41: AddEveryBoost(99); break;
    case 42: ProgressStore::SetBool(DebugText(kCloudKey), true, ProgressStore::CloudSave); break;
    // The returned value is not used here; CloudReadHandler is passed along with the call.
    case 43: ProgressStore::GetBool(DebugText(kCloudKey), false, ProgressStore::CloudSave, CloudReadHandler); break;
    case 44: ProgressStore::DeleteKey(DebugText(kCloudKey), ProgressStore::CloudSave); break;
    // The flag switches hints off, so writing 0 turns them on.
    case 45: SetLocalInt(kHintsOffKey, 0); break;
    case 50: ProgressStore::AddCoins(1000); break;
    case 51: SetLocalBool(kOfferSeenKey, true); break;
    case 52: MoveClaimTime(-1); break;
    case 53:
        if (Ref<GameTimer> timer = GameTimer::get_Instance())
            timer->ClaimNow();
        break;
    // The step of 300 is the label's five minutes, counted in seconds.
    case 54: MoveClaimTime(GameTimer::ReadClaimTime() - 300); break;
    default: break;
    }
}

void DebugPanel::OnGUI()
{
    Ref<ZelvoEngine::GUISkin> skin = ZelvoEngine::GUI::get_skin();
    if (!skin)
        return;
    if (!SkinReady)
    {
        // The first skin seen is kept and used on later passes too, whichever skin is current by
        // then.
        Skin = skin;
        SkinReady = true;
    }
    // The panel's size lasts for its own drawing: the skin is shared with every other overlay.
    const int32_t size = ZelvoEngine::Mathf::FloorToInt(static_cast<float>(ZelvoEngine::Screen::get_height()) * 0.02f);
    // Restored however the pass ends, a throwing button included.
    struct RestoreSizes
    {
        // Holds its own reference, so the sizes go back to the skin they were read from even if
        // Skin is changed during a press.
        Ref<ZelvoEngine::GUISkin> skin;
        int32_t label, button;
        ~RestoreSizes()
        {
            skin->get_label()->set_fontSize(label);
            skin->get_button()->set_fontSize(button);
            ZelvoEngine::GUI::set_skin(nullptr);
        }
    } restore{Skin, Skin->get_label()->get_fontSize(), Skin->get_button()->get_fontSize()};
    // Must come after restore has read the old sizes. The new size is 2 percent of the screen
    // height rounded down: 1080 gives 21.6, so 21.
    Skin->get_label()->set_fontSize(size);
    Skin->get_button()->set_fontSize(size);
    ZelvoEngine::GUI::set_skin(Skin);
    // A pressed cell runs its action in the middle of the pass, so the cells after it already show
    // the changed state.
    for (int32_t column = 0; column < kColumns; ++column)
        for (int32_t row = 0; row < kRows; ++row)
            if (Ref<String> label = Label(column, row))
                if (ZelvoEngine::GUI::Button(ZelvoEngine::Rect{column * CellWidth, row * CellHeight, CellWidth, CellHeight}, label))
                    Press(column, row);
    const float w = static_cast<float>(ZelvoEngine::Screen::get_width());
    const float h = static_cast<float>(ZelvoEngine::Screen::get_height());
    Ref<String> b = GameConfig::Current()->get_StringB(), e = GameConfig::get_StringE();
    // Fills the bottom right tenth of the screen each way; a string that is null is printed as
    // empty.
    ZelvoEngine::GUI::Label(ZelvoEngine::Rect{0.9f * w, 0.9f * h, 0.1f * w, 0.1f * h},
                            DebugText("Build " + (b ? b->ToUtf8() : std::string()) + " / " + (e ? e->ToUtf8() : std::string()) + " "));
}
}  // namespace Game
