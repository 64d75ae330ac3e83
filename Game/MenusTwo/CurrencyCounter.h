#pragma once
// CurrencyCounter: the on-screen counter of the player's coins. It shows the stored amount on its
// labels and counts towards a new amount in steps (larger ones for larger differences) with a
// looping sound whose pitch rises while counting up and falls while counting down; its sparkle
// spins and pops every 10 to 15 seconds, and its coin spawner flies collected coins into it. The
// amount lives in the progress store; the counter only shows it. At most one counter lives: it is
// the static instance.
#include "Game/Contraption/CoinSpawner.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class CurrencyCounter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CurrencyCounter, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kSparkleName = "Sparkle";
    static constexpr const char* kClickAreaName = "ClickArea";
    // Resource path of the counter prefab that PlaceAt instantiates when no counter lives.
    static constexpr const char* kPrefabPath = "CurrencyCounter";
    // Counting waits this long after the counter starts or becomes interactive.
    static constexpr float kStartDelay = 2.0f;
    static constexpr float kPitchUp = 1.5f;
    static constexpr float kPitchDown = 0.8f;
    static constexpr float kHiddenScale = 0.001f;

    float OffsetAbove = 1.0f;
    float OffsetBelow = 2.0f;
    // Each a sprite text or a text mesh.
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::GameObject>>> Labels;
    int32_t TargetValue = 0;
    int32_t ShownValue = 0;
    float StepInterval = 0.02f;
    float NextStepTime = 0;
    managed::Ref<Game::CoinSpawner> CoinSpawner;
    managed::Ref<ZelvoEngine::Transform> Sparkle;
    managed::Ref<ZelvoEngine::Transform> ClickArea;
    managed::Ref<ZelvoEngine::AudioSource> CountingSound;
    bool SparkleRunning = false;

    static ZelvoEngine::Vector3 LastOffset;
    static managed::Ref<CurrencyCounter> Instance;

    void Awake();
    void Start();
    void OnDisable();
    void Update();

    // Nothing without labels or before the progress store is loaded.
    void Refresh(bool snap);
    void AddToTarget(int32_t amount) { TargetValue += amount; }
    void SpawnCoins(managed::Ref<ZelvoEngine::Transform> origin, int32_t count, float delay);
    managed::Ref<Game::CoinSpawner> get_CoinSpawner() const;
    float get_OffsetAbove() const { return OffsetAbove; }
    float get_OffsetBelow() const { return OffsetBelow; }
    void SetInteractive(bool on);
    // Hidden whatever is asked while the configuration's string switch is on.
    void SetVisible(bool show);
    static void ResetStatics();
    // The live counter (or a new one from the prefab) beside the anchor: placement 1 above it,
    // 2 below it, any other the offset used last; then interactive as asked, shown, and its
    // pop-in animation started again. Null when there is no counter and no prefab.
    static managed::Ref<CurrencyCounter> PlaceAt(managed::Ref<ZelvoEngine::Transform> anchor, int32_t placement,
                                                  bool interactive);

    // One counting step's size for a difference d: random in [500, 1000) above 1000, [50, 100)
    // above 100, [10, 20) above 20, [1, 5) above 5, else 1.
    static int32_t StepFor(int32_t difference);
    managed::IEnumerator SparkleRoutine();

private:
    void ShowValue(int32_t value);
    void UpdateCountingSound();
    void StopCountingSound();
};
}  // namespace Game
