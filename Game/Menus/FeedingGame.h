#pragma once
// FeedingGame: the side screen where the player drags items from a tray onto a character. A drop
// above the character becomes a falling FeedShot; one reaching the mouth consumes the item, makes
// the character chew and grow. A feeding may win a prize from a weighted table; a prize, or growing
// past the largest size, shrinks the character back and plays a reveal. The size is kept in the
// progress store; idle expressions play while nothing happens.
#include "Game/Utility/IItemTrayOwner.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CharacterFace;
class ConsumableItem;
class GameDataRegistry;
class ItemTray;
class ItemTraySlot;

// One prize of a prize table: its kind, its relative chance and what shows when it is won.
class FeedingPrizeEntry final : public managed::Object
{
    MANAGED_CLASS(FeedingPrizeEntry, managed::Object)
public:
    managed::Ref<managed::String> label;
    int32_t kind = 0;
    float weight = 0;
    managed::Ref<ZelvoEngine::GameObject> prefab;
    float scale = 2.0f;
};

// The sounds of one expression.
class FeedingSoundEntry final : public managed::Object
{
    MANAGED_CLASS(FeedingSoundEntry, managed::Object)
public:
    int32_t kind = 0;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> sounds;
};

class FeedingGame : public ZelvoEngine::MonoBehaviour, public IItemTrayOwner
{
    MANAGED_CLASS(FeedingGame, ZelvoEngine::MonoBehaviour)
public:
    using PrizeEntry = FeedingPrizeEntry;
    using PrizeList = managed::List<managed::Ref<PrizeEntry>>;
    using SoundList = managed::List<managed::Ref<FeedingSoundEntry>>;
    using Action = managed::Delegate<void()>;

    // Prize kinds.
    static constexpr int32_t kNoPrize = 0;
    static constexpr int32_t kPlainWin = 1;
    static constexpr int32_t kCoinPrize = 8;
    // Expressions of the character's face.
    static constexpr int32_t kNeutral = 0;
    static constexpr int32_t kFlinch = 3;
    static constexpr int32_t kChew = 8;
    static constexpr int32_t kAnticipation = 9;
    static constexpr int32_t kReveal = 10;

    static constexpr const char* kTrayChild = "Tray";
    static constexpr const char* kPrizeChild = "Prize";
    static constexpr const char* kCountLabelChild = "Count";
    static constexpr const char* kScaleKey = "feeding_scale";
    static constexpr const char* kTuningTable = "feeding";
    static constexpr const char* kPrizeChanceKey = "prize_chance";
    static constexpr const char* kCoinMinKey = "coins_min";
    static constexpr const char* kCoinMaxKey = "coins_max";
    static constexpr const char* kKindNamePrefix = "kind";
    static constexpr const char* kSpecialItem = "GoldenTreat";
    static constexpr const char* kFeedAchievement = "feed_hundred";
    static constexpr const char* kPrizeAchievement = "feeding_prize";
    static constexpr const char* kItemSpentEvent = "item_spent";
    static constexpr const char* kRewardEvent = "feeding_reward";
    static constexpr const char* kCoinSource = "feeding_game";
    static constexpr float kSlotVisualScale = 1.75f;
    static constexpr float kShotVisualScale = 2.5f;
    static constexpr float kRevealDelay = 0.2f;
    static constexpr float kCoinBurstDelay = 1.2f;
    static constexpr float kChewSeconds = 1.0f;
    static constexpr float kFlinchSeconds = 0.5f;
    static constexpr float kFirstAimSound = 1.5f;
    static constexpr float kAimSoundInterval = 7.0f;

    managed::Ref<ZelvoEngine::GameObject> slotPrefab;
    managed::Ref<GameDataRegistry> gameData;
    managed::Ref<ZelvoEngine::GameObject> prizeHolder;
    managed::Ref<ZelvoEngine::GameObject> shotPrefab;
    managed::Ref<ZelvoEngine::GameObject> root;
    managed::Ref<ZelvoEngine::GameObject> outOfItemsNotice;
    float baseScale = 3.0f;
    float growFactor = 1.1f;
    float growAdd = 0.0f;
    float maxScale = 6.0f;
    float blendTime = 0.5f;
    float scale = 3.0f;
    float blendT = -1.0f;
    ZelvoEngine::Vector3 oldScale{1, 1, 1};
    bool busy = false;
    int32_t baseExpression = 0;
    bool aiming = false;
    float aimSoundTimer = 0;
    managed::Ref<ZelvoEngine::GameObject> shotInFlight;
    float prizeChance = 0.1f;
    managed::Ref<PrizeList> prizeTableA;
    managed::Ref<PrizeList> prizeTableB;
    managed::Ref<PrizeList> prizeTableC;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> reactionEffects;
    float totalWeight = 100.0f;
    float idleDelay = 5.0f;
    float idleMin = 5.0f;
    float idleMax = 10.0f;
    float idleTimer = 0;
    float idleElapsed = 0;
    float nextIdle = 0;
    bool idleEnabled = true;
    managed::Ref<managed::Array<int32_t>> idleExpressions;
    managed::Ref<ZelvoEngine::AudioSource> hitSound;
    managed::Ref<SoundList> reactionSounds;
    managed::Ref<ItemTray> tray;
    managed::Ref<ZelvoEngine::GameObject> target;
    managed::Ref<ZelvoEngine::Camera> uiCamera;
    managed::Ref<ZelvoEngine::Camera> sceneCamera;
    int32_t itemsLeft = 0;
    managed::Ref<ZelvoEngine::AudioSource> currentVoice;
    int32_t currentVoiceKind = 0;

    void Construct();
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();
    void BuildTray();

    void OnDragBegan(managed::Ref<ItemTraySlot> slot) override;
    void OnDragMoved(managed::Ref<ItemTraySlot> slot) override;
    void OnDragCancelled(managed::Ref<ItemTraySlot> slot) override;
    void OnItemDropped(managed::Ref<ItemTraySlot> slot, float x, float y, float z) override;

    // A shot reached the mouth with the tray slot it was dragged from.
    void OnItemFed(managed::Ref<ZelvoEngine::GameObject> item);
    bool get_IsBusy() const { return busy; }
    void Flinch();
    void SetIdleEnabled(bool value);
    void PlayReaction(int32_t expression);
    void InvokeLater(managed::Ref<Action> action, float seconds);
    void OnTrayReset(bool reset);
    // Editor only: keys 1, 2, 3 and 5 play expressions, 4 an idle one.
    void OnDebugKey(int32_t key);

    static void SetCountLabel(managed::Ref<ZelvoEngine::GameObject> object, int32_t count);
    static managed::Ref<managed::String> GetFedTotalText();
    static bool IsFedTotalAtLeast(int32_t n);

    // Rolls the prize of a feeding with the item and pays it; the kind won (0: none).
    int32_t RollPrize(managed::Ref<ConsumableItem> item);
    managed::Ref<PrizeEntry> PickPrize();
    managed::Ref<PrizeList> TableInUse();
    // Called when the last unit of an item whose slot asks for it was fed.
    virtual void OnItemUsedUp(managed::Ref<ItemTraySlot> slot);

private:
    managed::Ref<CharacterFace> Face();
    managed::Ref<ZelvoEngine::Transform> TargetParent();
    void FindTray();
    void ApplyTuning();
    void ShowPrize(const managed::Ref<PrizeEntry>& entry);
    int32_t PayCoins();
    void ActivatePrizeHolder();
    void PlayCoinBurst();
    void StartBlend();
    void SpawnReactionEffect();
    static void LogItemSpent(const managed::Ref<ConsumableItem>& item);
    static managed::IEnumerator DelayThenCall(managed::Ref<Action> action, float seconds);
    static managed::IEnumerator Chew(managed::Ref<FeedingGame> game, float seconds);
    static managed::IEnumerator FlinchFor(managed::Ref<FeedingGame> game, float seconds);
    static managed::IEnumerator Idle(managed::Ref<FeedingGame> game);
    static managed::IEnumerator PrizeSequence(managed::Ref<FeedingGame> game, int32_t kind, float chewSeconds, float revealSeconds);
};
}  // namespace Game
