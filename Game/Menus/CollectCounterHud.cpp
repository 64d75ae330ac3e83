/*
 * Keeps a shown number apart from the stored coins: AddShown changes only what is on display, and
 * RefreshCount overwrites it with the store's value. Awake publishes the instance and finds the
 * collector, which Start then links back to this counter.
 */
#include "Game/Menus/CollectCounterHud.h"

#include <string>

#include "Game/Contraption/PieceCollector.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/LabelText.h"

MANAGED_REGISTER(Game::CollectCounterHud, Game::kGameImage, "", "CollectCounterHud")
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_FIELD(shownCount).Private().NotSerialized();
    MANAGED_FIELD(collector).Private().NotSerialized();
    MANAGED_FIELD(label);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(get_Instance);
    MANAGED_METHOD(get_Collector);
    MANAGED_METHOD(get_ShownCount);
    MANAGED_METHOD(AddShown);
    MANAGED_METHOD(RefreshCount);
}

namespace Game
{
managed::Ref<CollectCounterHud> CollectCounterHud::instance;

void CollectCounterHud::Awake()
{
    instance = managed::Ref<CollectCounterHud>(this);
    collector = GetComponent<PieceCollector>();
}

void CollectCounterHud::Start()
{
    if (collector)
        collector->SetCounter(managed::Ref<CollectCounterHud>(this));
    RefreshCount();
}

void CollectCounterHud::OnDestroy()
{
    // Only the published counter clears the reference, so an older one destroyed late does not
    // remove its successor.
    if (instance.Get() == this)
        instance = nullptr;
}

void CollectCounterHud::AddShown(int32_t n)
{
    // Counts are bounded by what the store can hold; wrapping would show nonsense.
    const int64_t sum = static_cast<int64_t>(shownCount) + n;
    // Added in 64 bits and then clamped: 2147483647 plus 1 stays 2147483647 instead of turning
    // negative.
    shownCount = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
    ShowCount();
}

void CollectCounterHud::RefreshCount()
{
    // Without a store the counter shows 0.
    shownCount = ProgressStore::Store ? ProgressStore::GetCoins() : 0;
    ShowCount();
}

void CollectCounterHud::ShowCount()
{
    LabelText::Show(label, managed::String::FromUtf8(std::to_string(shownCount)));
}
}  // namespace Game
