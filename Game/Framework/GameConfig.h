#pragma once
// GameConfig: the build's configuration: flags and texts that switch features on or off, read once
// at start-up from a JSON text asset of the resources, and an optional prefab instantiated then.
// The text ships with the game's data and may be edited by hand: a text that cannot be read is
// reported with the place of the fault and every switch keeps its default (off, or no text); a
// member that is null or of the wrong type is reported by name and the others are still read.
// The cipher passwords are settings here, not literals of their users, with the defaults the
// game's files were written with; so is the cloud client's secret. None of them is ever logged.
#include <string>
#include <string_view>
#include <vector>

#include "Game/Framework/SingletonBehaviour.h"

namespace ZelvoEngine
{
class GameObject;
}

namespace Game
{
class GameConfigData final : public managed::Object
{
    MANAGED_CLASS(GameConfigData, managed::Object)
public:
    using Text = managed::Ref<managed::String>;

    bool FlagH = false;
    bool FlagE = false;
    bool AnalyticsEnabled = false;
    bool FlagD = false;
    bool FlagK = false;
    bool FlagF = false;
    Text StringC;
    Text StringD;
    // Kept for the data file; nothing reads it.
    Text StringF;
    Text StringE;
    Text StringB;
    Text StringA;
    bool FlagC = false;
    bool FlagG = false;
    bool FlagB = false;
    bool FlagA = false;
    bool FlagI = false;
    bool FlagJ = false;
    // Password of the progress store's save file.
    Text SaveFilePassword;
    // Password of the saved contraption documents.
    Text DocumentPassword;
    // Password of the keyed value table's document.
    Text KeyedValuesPassword;
    // Password of the achievement progress file.
    Text AchievementsPassword;
    // The cloud client's secret; null or empty: the built-in one the selection key chooses.
    Text ClientSecret;
    // The app tracking package's publisher id; null or empty: the built-in one.
    Text AppTrackPublisherId;
    // Test timings: the update check's grace interval counts seconds instead of hours.
    bool TestTimings = false;

    GameConfigData();

    bool get_FlagH() const { return FlagH; }
    void set_FlagH(bool value) { FlagH = value; }
    bool get_FlagE() const { return FlagE; }
    void set_FlagE(bool value) { FlagE = value; }
    bool get_AnalyticsEnabled() const { return AnalyticsEnabled; }
    void set_AnalyticsEnabled(bool value) { AnalyticsEnabled = value; }
    bool get_FlagD() const { return FlagD; }
    void set_FlagD(bool value) { FlagD = value; }
    bool get_FlagK() const { return FlagK; }
    void set_FlagK(bool value) { FlagK = value; }
    bool get_FlagF() const { return FlagF; }
    void set_FlagF(bool value) { FlagF = value; }
    Text get_StringC() const { return StringC; }
    void set_StringC(Text value) { StringC = std::move(value); }
    Text get_StringD() const { return StringD; }
    void set_StringD(Text value) { StringD = std::move(value); }
    Text get_StringF() const { return StringF; }
    void set_StringF(Text value) { StringF = std::move(value); }
    Text get_StringE() const { return StringE; }
    void set_StringE(Text value) { StringE = std::move(value); }
    Text get_StringB() const { return StringB; }
    void set_StringB(Text value) { StringB = std::move(value); }
    Text get_StringA() const { return StringA; }
    void set_StringA(Text value) { StringA = std::move(value); }
    bool get_FlagC() const { return FlagC; }
    void set_FlagC(bool value) { FlagC = value; }
    bool get_FlagG() const { return FlagG; }
    void set_FlagG(bool value) { FlagG = value; }
    bool get_FlagB() const { return FlagB; }
    void set_FlagB(bool value) { FlagB = value; }
    bool get_FlagA() const { return FlagA; }
    void set_FlagA(bool value) { FlagA = value; }
    bool get_FlagI() const { return FlagI; }
    void set_FlagI(bool value) { FlagI = value; }
    bool get_FlagJ() const { return FlagJ; }
    void set_FlagJ(bool value) { FlagJ = value; }
};

class GameConfig final : public SingletonBehaviour<GameConfig>
{
    MANAGED_CLASS(GameConfig, SingletonBehaviour<GameConfig>)
public:
    // Resource path of the configuration text.
    static constexpr const char* kConfigPath = "GameConfig";
    // The texts StringA, StringC and StringD are compared with.
    static constexpr const char16_t* kStringALiteral = u"variant";
    static constexpr const char16_t* kStringCLiteral = u"menu-off";
    static constexpr const char16_t* kStringDLiteral = u"large-ui";
    // The links OpenLink opens, by kind; a kind without one opens nothing.
    static constexpr int32_t kLinkKindCount = 24;
    // The store page where the player rates the game.
    static constexpr int32_t kRateLinkKind = 23;

    managed::Ref<ZelvoEngine::GameObject> Prefab;
    managed::Ref<GameConfigData> Data;

    void Awake();

    // The live configuration's data, or the defaults while none woke.
    static managed::Ref<GameConfigData> Current();
    // Reads the configuration text into a new data object: the defaults with what could be read,
    // and one line per fault in `problems` (a text that cannot be read gives one line and the
    // defaults alone).
    static managed::Ref<GameConfigData> Read(std::string_view text, std::vector<std::string>& problems);

    static bool get_FlagH() { return Current()->FlagH; }
    static bool get_FlagE() { return Current()->FlagE; }
    static bool get_AnalyticsEnabled() { return Current()->AnalyticsEnabled; }
    static bool get_FlagD() { return Current()->FlagD; }
    static bool get_TestTimings() { return Current()->TestTimings; }
    static bool get_FlagK() { return Current()->FlagK; }
    static bool get_FlagF() { return Current()->FlagF; }
    static managed::Ref<managed::String> get_StringC() { return Current()->StringC; }
    static managed::Ref<managed::String> get_StringD() { return Current()->StringD; }
    static managed::Ref<managed::String> get_StringE() { return Current()->StringE; }
    static managed::Ref<managed::String> get_StringB() { return Current()->StringB; }
    static managed::Ref<managed::String> get_StringA() { return Current()->StringA; }
    static bool get_FlagC() { return Current()->FlagC; }
    static bool get_FlagG() { return Current()->FlagG; }
    static bool get_FlagB() { return Current()->FlagB; }
    static bool get_FlagA() { return Current()->FlagA; }
    static bool get_FlagI() { return Current()->FlagI; }
    static bool get_FlagJ() { return Current()->FlagJ; }
    static bool get_ConstantTrue() { return true; }
    // Ordinal comparisons; false while the string is null.
    static bool IsStringAEqualToLiteral();
    static bool IsStringCEqualToLiteral();
    static bool IsStringDEqualToLiteral();
    // For the rest of the run; nothing stores it.
    static void ClearFlagE() { Current()->FlagE = false; }
    // Leaves full screen, then opens the fixed link of that kind; nothing for a kind without one.
    static void OpenLink(int32_t kind);
    // The link of a kind, or null.
    static const char* LinkOf(int32_t kind);
};
}  // namespace Game
