#include "Game/Levels/CoinCollectible.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Levels/CoinEffect.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/GameTimer.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::CoinCollectible, Game::kGameImage, "", "CoinCollectible")
{
    MANAGED_FIELD(Collected).Private().NotSerialized();
    MANAGED_STATIC_FIELD(AnyCoinCollected);
    MANAGED_METHOD(AddAnyCoinCollectedListener);
    MANAGED_METHOD(RemoveAnyCoinCollectedListener);
    MANAGED_METHOD(AddCollectedListener);
    MANAGED_METHOD(RemoveCollectedListener);
    MANAGED_METHOD(GetId).Virtual();
    MANAGED_METHOD(OnCollected).Virtual();
    MANAGED_METHOD(CountsAsPickup).Virtual();
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<CoinCollectible::Notification> CoinCollectible::AnyCoinCollected;

void CoinCollectible::AddAnyCoinCollectedListener(Ref<Notification> handler)
{
    AnyCoinCollected = Notification::Combine(AnyCoinCollected, handler);
}
void CoinCollectible::RemoveAnyCoinCollectedListener(Ref<Notification> handler)
{
    AnyCoinCollected = Notification::Remove(AnyCoinCollected, handler);
}
void CoinCollectible::AddCollectedListener(Ref<Notification> handler) { Collected = Notification::Combine(Collected, handler); }
void CoinCollectible::RemoveCollectedListener(Ref<Notification> handler) { Collected = Notification::Remove(Collected, handler); }

Ref<String> CoinCollectible::GetId()
{
    Ref<ZelvoEngine::Transform> parent = get_transform()->get_parent();
    const std::string parentName = parent ? parent->get_gameObject()->get_name()->ToUtf8() : std::string();
    if (parent && parentName.find(kIdMarker) != std::string::npos)
        return String::FromUtf8(parentName);
    if (parent && parentName == kContainerName)
        return get_gameObject()->get_name();
    SetHidden(true);
    return String::Empty();
}

int32_t CoinCollectible::ConfiguredAmount()
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_IsInstantiated() ? KeyedValueTable::get_Instance() : nullptr;
    if (!table)
        return 0;
    const int32_t amount = table->GetValue<int32_t>(String::FromUtf8(kRewardSection), String::FromUtf8(kRewardKey));
    if (amount > kMaxAmount)
    {
        ZelvoEngine::Debug::LogError(String::FromUtf8("coin reward " + std::to_string(amount) + " is beyond " +
                                                      std::to_string(kMaxAmount) + "; no coins are paid"));
        return 0;
    }
    return amount;
}

void CoinCollectible::OnCollected()
{
    Ref<String> level = CurrentLevelName();
    if (level && ProgressStore::Store && id && id->get_Length() > 0)
    {
        const int32_t state = ReadFoundState(level, id);
        if (state < 2)
        {
            const int32_t amount = ConfiguredAmount();
            if (amount > 0)
                Pay(level, amount);
            else if (state == 0)
                ProgressStore::MarkCollectibleFound(level, id, false);
        }
    }
    if (Ref<Notification> any = AnyCoinCollected)
        any->Invoke();
    if (Ref<Notification> own = Collected)
        own->Invoke();
}

void CoinCollectible::Pay(const Ref<String>& level, int32_t amount)
{
    ProgressStore::MarkCollectibleFound(level, id, true);
    if (GameTimer::IsRunning())
        amount *= 2;
    ProgressStore::AddCoins(amount);
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->set_Item(String::FromUtf8("amount"), String::FromUtf8(std::to_string(amount)));
    AnalyticsReporter::LogEvent(String::FromUtf8(kEarnedEvent), parameters);
    const ZelvoEngine::Vector3 at = get_transform()->get_position() - ZelvoEngine::Vector3(0, 0, 1);
    for (int32_t i = 0; i < amount && i < kMaxEffects; ++i)
        CoinEffect::Spawn(at, static_cast<float>(i));
}
}  // namespace Game
