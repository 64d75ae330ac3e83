#pragma once
// LevelCounterLabel: the in-level counter of the items collected in the current level out of its
// set's total, with a shadow copy; it refreshes and plays its effects on every collected item.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
struct CollectiblePicked;

class LevelCounterLabel : public BaseBehaviour
{
    MANAGED_CLASS(LevelCounterLabel, BaseBehaviour)
public:
    static constexpr const char* kMainChild = "Count";
    static constexpr const char* kShadowChild = "CountShadow";
    static constexpr const char* kAnimationChild = "Pulse";
    static constexpr const char* kParticlesChild = "Sparks";
    static constexpr const char* kPrefix = " ";
    static constexpr const char* kSeparator = "/";
    // The total of a level that no catalogue entry names.
    static constexpr const char* kFallbackTotal = "?";

    managed::Ref<ZelvoEngine::TextMesh> ShadowMesh;
    managed::Ref<ZelvoEngine::TextMesh> MainMesh;
    managed::Ref<managed::String> TotalText;

    void Awake();
    void Start();
    void OnDestroy();
    void Refresh();
    void OnCollected(CollectiblePicked picked);
    // count (after the prefix below 10), the separator and the total; a null total is empty.
    static managed::Ref<managed::String> CounterText(int32_t count, const managed::Ref<managed::String>& total);

private:
    static bool ModeFlag();
};
}  // namespace Game
