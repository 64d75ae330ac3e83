#pragma once
// DebugPanel: a developer overlay of test builds: a grid of screen buttons (six columns, cells a
// sixth of the screen) that change the save data, the cloud services or the engine settings so
// that features can be tried without playing through the game, and a label with build details.
// Its font size applies to its own drawing only.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/IMGUI/GUISkin.h"

namespace Game
{
class LevelInfo;

class DebugPanel : public BaseBehaviour
{
    MANAGED_CLASS(DebugPanel, BaseBehaviour)
public:
    using BoolResult = managed::Delegate<void(bool)>;

    static constexpr int32_t kColumns = 6;
    static constexpr int32_t kRows = 7;
    static constexpr const char* kUnlockAllKey = "debug_all_levels_open";
    static constexpr const char* kTestDeviceKey = "debug_test_device";
    static constexpr const char* kCloudKey = "debug_cloud_value";
    static constexpr const char* kSkipIntroKey = "debug_skip_intro";
    static constexpr const char* kHintsOffKey = "debug_hints_off";
    static constexpr const char* kOfferSeenKey = "debug_offer_seen";
    static constexpr const char* kResetCountKey = "debug_reset_count";
    static constexpr const char* kNoticeKey = "debug_notice_state";
    static constexpr const char* kNoticeTimeKey = "debug_notice_time";
    static constexpr const char* kRandomAKey = "debug_random_a";
    static constexpr const char* kRandomBKey = "debug_random_b";
    static constexpr const char* kRatingSuffix = "_rating";

    float CellHeight = 0;
    float CellWidth = 0;
    bool SkinReady = false;
    managed::Ref<ZelvoEngine::GUISkin> Skin;
    bool TestDeviceBusy = false;
    static managed::Ref<managed::String> StateKey;
    static managed::Ref<BoolResult> CloudReadHandler;

    void Awake();
    void OnGUI();
    // Runs what the button of the cell does (nothing for an empty cell).
    void Press(int32_t column, int32_t row);
    static void CompleteLevel(managed::Ref<LevelInfo> level);
    // Every episode's levels before its last two, less one at random; none with fewer than three.
    static void CompleteEpisodesButOne();
    static void CompleteEveryLevel();
    static void ToggleFrameRate();
    void OnTestDeviceRegistered(bool success);
    void OnTestDeviceUnregistered(bool success);

private:
    managed::Ref<managed::String> Label(int32_t column, int32_t row);
    void ToggleTestDevice();
};
}  // namespace Game
