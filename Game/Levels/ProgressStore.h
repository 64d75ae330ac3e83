#pragma once
// ProgressStore: every result of the player (levels, objectives, collectibles, parts, coins,
// consumables, items, flags) in the encrypted save file, reached through static operations. The
// component opens the store when it starts, writes the first-run defaults, upgrades older data and
// saves whenever unsaved changes are waiting or the application pauses. SaveNow and a pause also
// write the saved contraptions and runs that could not be written before (DocumentStore).
//
// Access flags: LocalStore reads or writes the local file's store; CloudSave also writes (or, for a
// read without LocalStore, reads) through the cloud save bridge. Writes with flags 0 do nothing.
//
// The save file's digest only detects damage: it is no signature, and the cipher's password is a
// setting of the game's configuration (never logged), so the file is not proof against a player
// who edits it. Main thread only.
#include "Game/Levels/LevelCatalog.h"
#include "Game/Utility/SaveFileStore.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class GameDataRegistry;
struct GameStateChange;

class ProgressStore final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ProgressStore, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t LocalStore = 1;
    static constexpr int32_t CloudSave = 2;
    static constexpr int32_t kCurrentDataVersion = 5;
    static constexpr float kNoBestTime = 10000.0f;

    using IntResult = managed::Delegate<void(int32_t)>;
    using FloatResult = managed::Delegate<void(float)>;
    using StringResult = managed::Delegate<void(managed::Ref<managed::String>)>;
    using BoolResult = managed::Delegate<void(bool)>;
    using NameSelector = managed::Delegate<managed::Ref<managed::String>(managed::Ref<LevelInfo>)>;

    managed::Ref<GameDataRegistry> gameData;

    static managed::Ref<ProgressStore> Instance;
    static managed::Ref<SaveFileStore> Store;
    static bool SaveEnabled;
    static managed::Ref<NameSelector> LevelNameSelector;

    // Component callbacks.
    void Start();
    void LateUpdate() { SaveIfDirty(); }
    void OnApplicationPause(bool paused) { HandlePause(paused); }
    void SaveIfDirty();
    void HandlePause(bool paused);

    // Start-up without the component: opens the store on the path (encrypted with the configured
    // password) and loads it, then brings the data up to date.
    static void OpenStore(managed::Ref<managed::String> path);
    // First-run defaults when they were never written, then the upgrade.
    static void SetUpData();
    static void WriteFirstRunDefaults();
    static void UpgradeData();

    // Typed access.
    static int32_t GetInt(managed::Ref<managed::String> key, int32_t fallback, int32_t flags,
                          managed::Ref<IntResult> onResult);
    static float GetFloat(managed::Ref<managed::String> key, float fallback, int32_t flags,
                          managed::Ref<FloatResult> onResult);
    static managed::Ref<managed::String> GetString(managed::Ref<managed::String> key,
                                                   managed::Ref<managed::String> fallback, int32_t flags,
                                                   managed::Ref<StringResult> onResult);
    static bool GetBool(managed::Ref<managed::String> key, bool fallback, int32_t flags, managed::Ref<BoolResult> onResult);
    static bool HasKey(managed::Ref<managed::String> key, int32_t flags, managed::Ref<BoolResult> onResult);
    static void SetInt(managed::Ref<managed::String> key, int32_t value, int32_t flags);
    static void SetFloat(managed::Ref<managed::String> key, float value, int32_t flags);
    static void SetString(managed::Ref<managed::String> key, managed::Ref<managed::String> value, int32_t flags);
    static void SetBool(managed::Ref<managed::String> key, bool value, int32_t flags);
    // SetInt and SetFloat for a count (achievement progress, shown-so-often counts): the local
    // store merges it with another instance's saves as a change (SaveFileStore::SetIntCounter).
    static void SetIntCounter(managed::Ref<managed::String> key, int32_t value, int32_t flags);
    static void SetFloatCounter(managed::Ref<managed::String> key, float value, int32_t flags);
    static void DeleteKey(managed::Ref<managed::String> key, int32_t flags);
    static void DeleteAll();
    static bool SaveNow();
    static void Reload();
    static bool IsReady();

    // Level records.
    static bool IsLevelCompleted(const managed::Ref<managed::String>& level);
    static void MarkLevelCompleted(managed::Ref<managed::String> level);
    static bool IsLevelUnlocked(managed::Ref<managed::String> level);
    static void MarkLevelUnlocked(managed::Ref<managed::String> level);
    static bool IsObjectiveAchieved(managed::Ref<managed::String> level, int32_t n);
    static bool IsObjectiveDistinguished(managed::Ref<managed::String> level, int32_t n);
    static void MarkObjectiveAchieved(managed::Ref<managed::String> level, int32_t n);
    static void SetObjectiveState(managed::Ref<managed::String> level, int32_t n, bool achieved, bool distinguished);
    static bool HasBestTime(managed::Ref<managed::String> level);
    static float GetBestTime(managed::Ref<managed::String> level);
    static void SetBestTime(managed::Ref<managed::String> level, float seconds);
    static bool GetLevelScreenFlag(managed::Ref<managed::String> level);
    static void SetLevelScreenFlag(managed::Ref<managed::String> level, bool value);
    static int32_t GetCollectibleState(managed::Ref<managed::String> level, managed::Ref<managed::String> id);
    static bool IsCollectibleFound(managed::Ref<managed::String> level, managed::Ref<managed::String> id);
    static void MarkCollectibleFound(managed::Ref<managed::String> level, managed::Ref<managed::String> id, bool rewarded);
    static int32_t GetCollectiblesFound(const managed::Ref<managed::String>& level);
    static void MarkPartBoxOpened(managed::Ref<managed::String> level, managed::Ref<managed::String> id);
    static bool IsPartBoxOpened(managed::Ref<managed::String> level, managed::Ref<managed::String> id);
    // kind: the part kind's member name.
    static void AddLevelParts(managed::Ref<managed::String> level, managed::Ref<managed::String> kind, int32_t amount,
                              bool markNew);
    static int32_t GetLevelParts(managed::Ref<managed::String> level, managed::Ref<managed::String> kind);
    static int32_t GetLevelNewParts(managed::Ref<managed::String> level, managed::Ref<managed::String> kind);
    static void SetLevelNewParts(managed::Ref<managed::String> level, managed::Ref<managed::String> kind, int32_t value);

    // Part-kind, level-set and global records.
    static void AddParts(managed::Ref<managed::String> kind, int32_t amount, bool markNew);
    static int32_t GetParts(managed::Ref<managed::String> kind);
    static int32_t GetNewParts(managed::Ref<managed::String> kind);
    static void SetNewParts(managed::Ref<managed::String> kind, int32_t value);
    static bool IsLevelSetOpen(managed::Ref<managed::String> set);
    static void SetLevelSetOpen(managed::Ref<managed::String> set, bool value);
    static bool IsLevelSetAvailable(managed::Ref<managed::String> set);
    static void SetLevelSetAvailable(managed::Ref<managed::String> set, bool value);
    // 0 never noticed, 2 new and to be highlighted, 1 acknowledged.
    static int32_t GetNotice(managed::Ref<managed::String> set);
    static void SetNotice(managed::Ref<managed::String> set, int32_t value);
    static void MarkNoticeNew(managed::Ref<managed::String> set);
    static bool IsLevelGroupOpened(int32_t first, int32_t second);
    static void SetLevelGroupOpened(int32_t first, int32_t second, bool value);
    static bool GetShownOncePair(managed::Ref<managed::String> first, managed::Ref<managed::String> second);
    static void SetShownOncePair(managed::Ref<managed::String> first, managed::Ref<managed::String> second, bool value);
    static managed::Ref<managed::String> GetConfigCopy();
    static int32_t GetTimerStart();
    static void SetTimerStart(int32_t value);
    static int32_t GetEventCount();
    static void IncrementEventCount();
    static int32_t GetHighValue();
    static void SetHighValue(int32_t value);
    static int32_t GetLowValue();
    static void SetLowValue(int32_t value);
    static int32_t GetConsumable1();
    static int32_t GetConsumable2();
    static int32_t GetConsumable3();
    static int32_t GetConsumable4();
    static int32_t GetConsumable5();
    static void SetConsumable1(int32_t value);
    static void SetConsumable2(int32_t value);
    static void SetConsumable3(int32_t value);
    static void SetConsumable4(int32_t value);
    static void SetConsumable5(int32_t value);
    static void AddConsumable1(int32_t amount);
    static void AddConsumable2(int32_t amount);
    static void AddConsumable3(int32_t amount);
    static void AddConsumable4(int32_t amount);
    static void AddConsumable5(int32_t amount);
    static int32_t GetCoins();
    static void SetCoins(int32_t value);
    static void AddCoins(int32_t amount);
    static bool TrySpendCoins(int32_t price);
    static int32_t GetCounterA();
    static void IncrementCounterA();
    static int32_t GetCounterB();
    static void IncrementCounterB();
    // The game-wide counts of secrets found, and of second secrets found (nothing, and 0, without an
    // open store).
    static void IncrementSecretCount();
    static int32_t GetSecretCount();
    static void IncrementSecondSecretCount();
    static int32_t GetSecondSecretCount();
    // A level's secret flag keys.
    static managed::Ref<managed::String> SecretFlagKey(const managed::Ref<managed::String>& level);
    static managed::Ref<managed::String> SecondSecretFlagKey(const managed::Ref<managed::String>& level);
    static int32_t GetCounterC();
    static void AddCounterC(int32_t amount);
    static int32_t GetItemCount(managed::Ref<managed::String> item);
    static void SetItemCount(managed::Ref<managed::String> item, int32_t value);
    static void AddItems(managed::Ref<managed::String> item, int32_t amount);
    static void UseItems(managed::Ref<managed::String> item, int32_t amount);
    static int32_t GetItemTotal();
    static int32_t GetItemsUsed();
    static void SetItemsUsed(int32_t value);
    static int32_t GetBonusCount();
    static void SetBonusCount(int32_t value);
    static void AddBonusCount(int32_t amount);
    static bool GetFlagE();
    static bool GetNamedFlag(managed::Ref<managed::String> name);
    static void SetNamedFlag(managed::Ref<managed::String> name);
    // How far an episode is open in the progression mode; 6 when never stored.
    static int32_t GetEpisodeProgress(int32_t episode);
    static void SetEpisodeProgress(int32_t episode, int32_t value);
    // The level's rating (0 to 3) of the progression mode.
    static int32_t GetLevelRating(managed::Ref<managed::String> level);
    // A counter of the configuration's own, by name: stored + amount.
    static void AddConfigCounter(managed::Ref<managed::String> name, int32_t amount);

    // Totals and settings.
    static int32_t GetTotalCollectiblesFound();
    // Backs the save file up when the game leaves state 4.
    static void HandleStateChanged(GameStateChange change);
    static bool GetVideoRecordingEnabled();
    static void SetVideoRecordingEnabled(bool value);
    // True without a stored birth date, or when today is at least the date 13 years on (a birth date
    // of 29 February counts from 1 March when that year has no 29 February).
    static bool IsOldEnough();
    static bool IsOldEnoughAt(int32_t year, int32_t month, int32_t day);
    static void SetBirthDate(int32_t year, int32_t month, int32_t day);
    static managed::Ref<managed::String> GetLevelEntryName(managed::Ref<LevelInfo> entry);

    // Key texts, for code that reads a record directly.
    static managed::Ref<managed::String> CollectibleCountKey(const managed::Ref<managed::String>& level);
    static managed::Ref<managed::String> ObjectiveKey(const managed::Ref<managed::String>& level, int32_t n);
    static managed::Ref<managed::String> LevelCompletedKey(const managed::Ref<managed::String>& level);
    // The text a key deleted through the cloud holds there.
    static managed::Ref<managed::String> MissingMarker();
};
}  // namespace Game
