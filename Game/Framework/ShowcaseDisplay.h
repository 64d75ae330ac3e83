#pragma once
// ShowcaseDisplay: one contraption of the showcase. It builds the contraption from a stored dataset
// just left of the view, presses each of its buttons once on its first frame so that it drives,
// switches them off again when the camera stops following it, so that it rolls to a stop where the
// view still shows it, and once its dismantle timer has run out takes it apart: the joints go,
// the lifts and balloons let go, and one part every 0.05 s leaves with the dismantle effect. When
// the last part has gone, the display and its contraption are destroyed.
#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Platform/Managed/Collections/Queue.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextAsset.h"

namespace Game
{
class PartBase;
class ContraptionDatasetUnit;

class ShowcaseDisplay : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ShowcaseDisplay, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kPartInterval = 0.05f;
    // How far along +x a popped part is moved, out of sight.
    static constexpr float kPoppedOffset = 1000.0f;
    // The engines' button, which switches every engine.
    static constexpr int32_t kEngineCategory = 16;

    managed::Ref<GameDataRegistry> gameData;
    managed::Ref<ZelvoEngine::TextAsset> dataset;
    managed::Ref<Contraption> contraption;
    float timer = 0;
    bool timerRunning = false;
    float delay = 0;
    bool dismantling = false;
    managed::Ref<managed::Queue<managed::Ref<PartBase>>> partQueue;

    void Construct();

    void StartDismantleTimer(float seconds);
    // Switches off every engine and part that is on.
    void CutPower();
    // Null when there is no game data or contraption prefab.
    managed::Ref<Contraption> Build(managed::Ref<ZelvoEngine::TextAsset> asset);
    void Update();

    // The screen's width over its height.
    static float ViewAspect();
    // Lifts and balloons of every size: the parts that let go when the contraption is taken apart.
    static bool IsDetachedKind(managed::Ref<PartBase> part);

private:
    void AddParts(const managed::Ref<ContraptionDataset>& units);
    void AddUnit(const managed::Ref<ContraptionDatasetUnit>& unit, const managed::Ref<PartBase>& definition);
    managed::Ref<PartBase> CreatePart(int32_t x, int32_t y, const managed::Ref<PartBase>& definition);
    void PressEveryButton();
    void BeginDismantling();
    void PopNextPart();

    bool m_PowerStarted = false;
};
}  // namespace Game
