#pragma once
// CollectCounterHud: the interface's collect counter. It shows the player's coins in its label;
// rewards flying in raise the shown count one by one (AddShown) and the counter settles to the
// stored total once they are all in (RefreshCount). It carries the PieceCollector that flies them.
#include "ScriptApi/Core/MonoBehaviour.h"

#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PieceCollector;

class CollectCounterHud : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollectCounterHud, ZelvoEngine::MonoBehaviour)
public:
    static managed::Ref<CollectCounterHud> instance;

    int32_t shownCount = 0;
    managed::Ref<PieceCollector> collector;
    // Shows the shown count, in its sprite text or its text mesh; without one nothing is written.
    managed::Ref<ZelvoEngine::GameObject> label;

    void Awake();
    void Start();
    void OnDestroy();
    static managed::Ref<CollectCounterHud> get_Instance() { return instance; }
    managed::Ref<PieceCollector> get_Collector() { return collector; }
    int32_t get_ShownCount() const { return shownCount; }
    void AddShown(int32_t n);
    void RefreshCount();

private:
    void ShowCount();
};
}  // namespace Game
