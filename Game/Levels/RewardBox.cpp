/*
 * Pays a box's reward and records the find under the level's name and the box's key. OnCollected
 * pays before it tells the Collected listeners, so they see progress that is already written.
 * PayReward works on any PartBox with a non-empty boxKey, which KeyFromHierarchy derives from the
 * box's place in the scene, and the stored found state decides whether anything is still due.
 */
#include "Game/Levels/RewardBox.h"

#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/CollectibleBase.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/RisingPopup.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/GameTimer.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::RewardBox, Game::kGameImage, "", "RewardBox")
{
    MANAGED_FIELD(Collected).Private().NotSerialized();
    MANAGED_METHOD(add_Collected);
    MANAGED_METHOD(remove_Collected);
    MANAGED_METHOD(OnCollected).Virtual();
    MANAGED_METHOD(GetBoxKey).Virtual();
}

namespace Game
{
using managed::Ref;
using managed::String;

void RewardBox::OnCollected()
{
    PayReward(*this);
    // The local reference keeps the delegate alive if a listener changes Collected during the
    // call.
    if (Ref<CollectedEvent> handlers = Collected)
        handlers->Invoke(Ref<PartBox>(this));
}

Ref<String> RewardBox::GetBoxKey() { return KeyFromHierarchy(*this); }

Ref<String> RewardBox::KeyFromHierarchy(PartBox& box)
{
    Ref<ZelvoEngine::Transform> parent = box.get_transform()->get_parent();
    const std::string parentName = parent ? parent->get_gameObject()->get_name()->ToUtf8() : std::string();
    // A parent named "BoxId_07" gives the key "BoxId_07", while a box "Box3" under the parent
    // "Boxes" gives "Box3". Renaming either object therefore changes the key its find is stored
    // under.
    if (parent && parentName.find(kHierarchyMarker) != std::string::npos)
        return String::FromUtf8(parentName);
    if (parent && parentName == kContainerName)
        return box.get_gameObject()->get_name();
    box.SetCollected(true);
    // PayReward returns early on an empty key, so such a box pays and records nothing.
    return String::Empty();
}

int32_t RewardBox::ConfiguredCount()
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_IsInstantiated() ? KeyedValueTable::get_Instance() : nullptr;
    if (!table)
        return 0;
    const int32_t count = table->GetValue<int32_t>(String::FromUtf8(kRewardSection), String::FromUtf8(kRewardKey));
    // The bound also keeps PayReward's doubling far inside int32: 100000 still passes and becomes
    // at most 200000. Negative counts pass here and are turned away by the caller's test for a
    // count above 0.
    if (count > kMaxRewardCount)
    {
        ZelvoEngine::Debug::LogError(String::FromUtf8("part box reward count " + std::to_string(count) +
                                                      " is beyond " + std::to_string(kMaxRewardCount) + "; no reward is paid"));
        return 0;
    }
    return count;
}

void RewardBox::PayReward(PartBox& box)
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!context || !ProgressStore::Store || !box.boxKey || box.boxKey->get_Length() == 0)
        return;
    Ref<String> level = context->GetLevelNameOrLoaded();
    const int32_t state = CollectibleBase::ReadFoundState(level, box.boxKey);
    if (state >= 2)
        return;
    int32_t count = ConfiguredCount();
    if (count > 0 && !GameConfig::IsStringAEqualToLiteral())
    {
        ProgressStore::MarkCollectibleFound(level, box.boxKey, true);
        if (GameTimer::IsRunning())
            count *= 2;
        // The full count is credited here, before any token is made, so the tokens below are
        // display only.
        ProgressStore::AddConfigCounter(String::FromUtf8(kRewardCounterName), count);
        Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
        parameters->set_Item(String::FromUtf8("count"), String::FromUtf8(std::to_string(count)));
        AnalyticsReporter::LogEvent(String::FromUtf8(kRewardEventName), parameters);
        const ZelvoEngine::Vector3 at = box.get_transform()->get_position() - box.get_transform()->get_forward();
        // The index serves as the delay in seconds: a count of 3 starts tokens after 0, 1 and 2
        // seconds, the first of them at once.
        for (int32_t i = 0; i < count && i < kMaxRewardTokens; ++i)
            RisingPopup::Create(at.x, at.y, at.z, static_cast<float>(i));
    }
    else if (state == 0)
        ProgressStore::MarkCollectibleFound(level, box.boxKey, false);
}
}  // namespace Game
