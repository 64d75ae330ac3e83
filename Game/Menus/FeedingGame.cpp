/*
 * Runs the feeding of a character from a tray of stocked items, with growth, prizes and facial
 * reactions. A drag puts the face in anticipation, a drop spawns a FeedShot, and the shot reports
 * back through OnItemFed, which spends the item, rolls for a prize and sets the next size. From
 * then on busy refuses further feeds until the size blend in Update has ended, so a feed has to
 * lead to a blend. Coroutines show an expression for a while and then return to baseExpression,
 * which the drag handlers change.
 */
#include "Game/Menus/FeedingGame.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/CharacterFace.h"
#include "Game/Contraption/CoinBurst.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/FeedShot.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/ItemTray.h"
#include "Game/Utility/ItemTraySlot.h"
#include "Game/Utility/PlatformUtil.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/TextMesh.h"

// Both records are authored in the scene's prize tables and sound lists.
MANAGED_REGISTER(Game::FeedingPrizeEntry, Game::kGameImage, "", "FeedingGame/PrizeEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(label);
    MANAGED_FIELD(kind);
    MANAGED_FIELD(weight);
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(scale);
}

MANAGED_REGISTER(Game::FeedingSoundEntry, Game::kGameImage, "", "FeedingGame/SoundEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(kind);
    MANAGED_FIELD(sounds);
}

MANAGED_REGISTER(Game::FeedingGame, Game::kGameImage, "", "FeedingGame")
{
    builder.Implements<Game::IItemTrayOwner>();
    MANAGED_FIELD(slotPrefab);
    MANAGED_FIELD(gameData);
    MANAGED_FIELD(prizeHolder);
    MANAGED_FIELD(shotPrefab);
    MANAGED_FIELD(root);
    MANAGED_FIELD(outOfItemsNotice);
    MANAGED_FIELD(baseScale);
    MANAGED_FIELD(growFactor);
    MANAGED_FIELD(growAdd);
    MANAGED_FIELD(maxScale);
    MANAGED_FIELD(blendTime);
    MANAGED_FIELD(scale);
    MANAGED_FIELD(blendT);
    MANAGED_FIELD(oldScale);
    MANAGED_FIELD(busy);
    MANAGED_FIELD(baseExpression);
    MANAGED_FIELD(aiming);
    MANAGED_FIELD(aimSoundTimer);
    MANAGED_FIELD(shotInFlight);
    MANAGED_FIELD(prizeChance);
    MANAGED_FIELD(prizeTableA);
    MANAGED_FIELD(prizeTableB);
    MANAGED_FIELD(prizeTableC);
    MANAGED_FIELD(reactionEffects);
    MANAGED_FIELD(totalWeight);
    MANAGED_FIELD(idleDelay);
    MANAGED_FIELD(idleMin);
    MANAGED_FIELD(idleMax);
    MANAGED_FIELD(idleTimer);
    MANAGED_FIELD(idleElapsed);
    MANAGED_FIELD(nextIdle);
    MANAGED_FIELD(idleEnabled);
    MANAGED_FIELD(idleExpressions);
    MANAGED_FIELD(hitSound);
    MANAGED_FIELD(reactionSounds);
    MANAGED_FIELD(tray);
    MANAGED_FIELD(target);
    MANAGED_FIELD(uiCamera);
    MANAGED_FIELD(sceneCamera);
    MANAGED_FIELD(itemsLeft);
    MANAGED_FIELD(currentVoice);
    MANAGED_FIELD(currentVoiceKind);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(BuildTray);
    MANAGED_METHOD(OnDragBegan).Virtual();
    MANAGED_METHOD(OnDragMoved).Virtual();
    MANAGED_METHOD(OnDragCancelled).Virtual();
    MANAGED_METHOD(OnItemDropped).Virtual();
    MANAGED_METHOD(OnItemFed);
    MANAGED_METHOD(get_IsBusy);
    MANAGED_METHOD(Flinch);
    MANAGED_METHOD(SetIdleEnabled);
    MANAGED_METHOD(PlayReaction);
    MANAGED_METHOD(InvokeLater);
    MANAGED_METHOD(OnTrayReset);
    MANAGED_METHOD(OnDebugKey);
    MANAGED_METHOD(SetCountLabel);
    MANAGED_METHOD(GetFedTotalText);
    MANAGED_METHOD(IsFedTotalAtLeast);
    MANAGED_METHOD(RollPrize);
    MANAGED_METHOD(PickPrize);
    MANAGED_METHOD(TableInUse);
    MANAGED_METHOD(OnItemUsedUp).Virtual();
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<String> FeedText(const char* text) { return String::FromUtf8(text); }

// 0 stands for "not tuned": it is the result without a table, and ApplyTuning keeps the authored
// number for anything not above 0.
int32_t FeedTuning(const char* key)
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    return table ? table->TryApply(FeedText(FeedingGame::kTuningTable), FeedText(key)) : 0;
}

Ref<Transform> FeedChild(const Ref<GameObject>& object, const char* name)
{
    return object ? object->get_transform()->Find(FeedText(name)) : nullptr;
}

// Does nothing while analytics is off. A null value is sent as an empty string, as when
// LogItemSpent has no item record.
void SendFeedEvent(const char* name, std::initializer_list<std::pair<const char*, Ref<String>>> pairs)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Ref<AnalyticsReporter::Parameters> map = managed::New<AnalyticsReporter::Parameters>();
    for (const auto& [key, value] : pairs)
        map->set_Item(FeedText(key), value ? value : String::Empty());
    AnalyticsReporter::LogEvent(FeedText(name), map);
}
}  // namespace

void FeedingGame::Construct()
{
    MonoBehaviour::Construct();
    // The lists are created here, since RollPrize asks prizeTableA for its count without a null
    // test.
    prizeTableA = managed::New<PrizeList>();
    prizeTableB = managed::New<PrizeList>();
    prizeTableC = managed::New<PrizeList>();
    reactionEffects = managed::Array<Ref<GameObject>>::New(0);
    idleExpressions = managed::Array<int32_t>::New(4);
    const int32_t idle[4] = {6, 12, 1, 11};
    std::copy(idle, idle + 4, idleExpressions->Data());
}

// Looked up again at each call and null while there is no target, so callers test the result.
Ref<CharacterFace> FeedingGame::Face() { return target ? target->GetComponent<CharacterFace>() : nullptr; }

// Growth is applied to the character's parent, which leaves the character's own local scale alone.
Ref<Transform> FeedingGame::TargetParent()
{
    return target ? target->get_transform()->get_parent() : nullptr;
}

void FeedingGame::FindTray()
{
    // OnEnable and Start both get here. The call that finds the tray also registers this object as
    // its owner; later calls return at once.
    if (tray)
        return;
    if (Ref<Transform> trayChild = FeedChild(root, kTrayChild))
        tray = trayChild->get_gameObject()->GetComponent<ItemTray>();
    if (tray)
        tray->SetOwner(Ref<IItemTrayOwner>(this));
}

void FeedingGame::Start()
{
    FindTray();
    if (InputRouter::get_IsInstantiated())
    {
        // OnItemDropped needs both cameras and spawns no shot while one is missing.
        uiCamera = CameraUtil::FindTaggedCamera();
        if (Ref<GameObject> cameraObject = GameObject::FindGameObjectWithTag(FeedText(kWorldCameraTag)))
            sceneCamera = cameraObject->GetComponent<ZelvoEngine::Camera>();
    }
    // TargetParent goes through target, so it has to be set before the saved size is applied
    // below.
    if (Ref<CharacterFace> face = ZelvoEngine::Object::FindObjectOfType<CharacterFace>())
        target = face->get_gameObject();
    if (Ref<GameObject> mouth = GameObject::FindGameObjectWithTag(FeedText(kFeedMouthTag)))
        if (Ref<ZelvoEngine::Collider> collider = mouth->GetComponent<ZelvoEngine::Collider>())
            collider->set_enabled(true);
    // The saved size is the one the last feed aimed for, or baseScale when nothing is stored. It
    // is applied at once, without a blend.
    scale = ProgressStore::GetFloat(FeedText(kScaleKey), baseScale, ProgressStore::LocalStore, nullptr);
    if (Ref<Transform> parent = TargetParent())
        parent->set_localScale(Vector3{1, 1, 1} * scale);
    ApplyTuning();
}

Ref<FeedingGame::PrizeList> FeedingGame::TableInUse()
{
    // Flag C takes precedence over the config string when both hold.
    if (GameConfig::get_FlagC())
        return prizeTableB;
    if (GameConfig::IsStringAEqualToLiteral())
        return prizeTableC;
    return prizeTableA;
}

void FeedingGame::ApplyTuning()
{
    const int32_t chance = FeedTuning(kPrizeChanceKey);
    // The tuned value is a percentage: 25 gives a chance of 0.25.
    if (chance > 0)
        prizeChance = static_cast<float>(chance) / 100.0f;
    Ref<PrizeList> table = TableInUse();
    totalWeight = 0;
    for (int32_t i = 0; table && i < table->get_Count(); ++i)
    {
        Ref<PrizeEntry> entry = table->get_Item(i);
        if (!entry)
            continue;
        // The tuning key is the prefix followed by the kind number, so entries of the same kind
        // get the same tuned weight. A positive value replaces the authored weight in the entry
        // itself.
        const std::string kindName = std::string(kKindNamePrefix) + std::to_string(entry->kind);
        const int32_t weight = FeedTuning(kindName.c_str());
        if (weight > 0)
            entry->weight = static_cast<float>(weight);
        // Null entries are left out here as they are in PickPrize, so that the total agrees with
        // the running sum made there.
        totalWeight += entry->weight;
    }
}

void FeedingGame::OnEnable()
{
    BuildTray();
    if (Ref<CharacterFace> face = Face())
        face->SetExpression(kNeutral);
    UiEventHub::AddInputListener(UiEventHub::KeyHandler::FromMethod(Ref<FeedingGame>(this), &FeedingGame::OnDebugKey));
}

void FeedingGame::OnDisable()
{
    // The handler is made anew, so its object and method have to match the pair given in OnEnable
    // for the listener to be found.
    UiEventHub::RemoveInputListener(UiEventHub::KeyHandler::FromMethod(Ref<FeedingGame>(this), &FeedingGame::OnDebugKey));
}

void FeedingGame::BuildTray()
{
    // The first enable comes before Start: the tray must be there for it too.
    FindTray();
    // Counted afresh from the store on each enable; OnItemFed then takes one off per feed.
    itemsLeft = 0;
    Ref<GameDataRegistry::ItemList> items = gameData ? gameData->feedableItems : nullptr;
    for (int32_t i = 0; items && i < items->get_Count(); ++i)
    {
        Ref<ConsumableItem> item = items->get_Item(i);
        if (!item)
            continue;
        const int32_t count = ProgressStore::GetItemCount(item->stockKey);
        // Added before the test below, so stock counts even when no slot can be made for it.
        itemsLeft += count;
        if (count <= 0 || !slotPrefab)
            continue;
        Ref<GameObject> slotObject = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(slotPrefab.Get()));
        Ref<GameObject> visual = item->visualPrefab
                                     ? managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(item->visualPrefab.Get()))
                                     : nullptr;
        if (visual)
        {
            // The parent comes first, because the scale and position set next are relative to it.
            visual->get_transform()->set_parent(slotObject->get_transform());
            visual->get_transform()->set_localScale(Vector3{kSlotVisualScale, kSlotVisualScale, 1});
            visual->get_transform()->set_localPosition(Vector3{0, 0, -0.1f});
            if (Ref<ZelvoEngine::Renderer> renderer = visual->GetComponent<ZelvoEngine::Renderer>())
                renderer->set_sortingOrder(1);
        }
        Ref<ItemTraySlot> slot = slotObject->GetComponent<ItemTraySlot>();
        if (slot)
            slot->SetItem(visual, item, kSlotVisualScale);
        SetCountLabel(slotObject, count);
        // Order 3 lies above the visual's order 1, so the count is drawn over the item.
        if (Ref<Transform> label = slotObject->get_transform()->Find(FeedText(kCountLabelChild)))
            if (Ref<ZelvoEngine::Renderer> renderer = label->get_gameObject()->GetComponent<ZelvoEngine::Renderer>())
                renderer->set_sortingOrder(3);
        if (tray)
        {
            slotObject->get_transform()->set_parent(tray->get_transform());
            tray->Add(slot);
        }
    }
}

void FeedingGame::OnDragBegan(Ref<ItemTraySlot>)
{
    SetIdleEnabled(false);
    Ref<CharacterFace> face = Face();
    if (face)
        face->aiming = true;
    // A chew in progress keeps its face. baseExpression is set regardless, and Chew reads it when
    // its wait ends, so the face goes over to anticipation then.
    if (!busy && face)
        face->SetExpression(kAnticipation);
    baseExpression = kAnticipation;
    TypedEventHub<FeedDragStarted>::Send(FeedDragStarted(1));
    aiming = true;
    // The first sound waits for kFirstAimSound and later ones for kAimSoundInterval, both counted
    // down in Update.
    aimSoundTimer = kFirstAimSound;
}

void FeedingGame::OnDragMoved(Ref<ItemTraySlot>) {}

void FeedingGame::OnDragCancelled(Ref<ItemTraySlot>)
{
    SetIdleEnabled(true);
    Ref<CharacterFace> face = Face();
    if (face)
        face->aiming = false;
    if (!busy && face)
        face->SetExpression(kNeutral);
    // Set even when busy, so that a chew or reveal still running ends on the neutral face.
    baseExpression = kNeutral;
    aiming = false;
}

void FeedingGame::OnItemDropped(Ref<ItemTraySlot> slot, float x, float y, float z)
{
    SetIdleEnabled(true);
    if (Ref<CharacterFace> face = Face())
        face->aiming = false;
    // Unlike a cancelled drag, a drop leaves the current expression alone; the next chew, flinch
    // or idle ends on the neutral one set here.
    baseExpression = kNeutral;
    aiming = false;
    if (!uiCamera || !sceneCamera || !shotPrefab || !slot)
        return;
    const Vector3 screen = uiCamera->WorldToScreenPoint(Vector3{x, y, z});
    // A drop outside the UI camera's pixels makes no shot. The item is not lost, as the stock is
    // not touched before OnItemFed.
    if (screen.x < 0 || screen.y < 0 || screen.x > uiCamera->get_pixelWidth() || screen.y > uiCamera->get_pixelHeight())
        return;
    // The drop point goes from the UI camera's world to the screen and from there into the scene
    // camera's world. Its depth is then replaced by the character's, so that the shot falls in the
    // character's plane.
    const Vector3 world = sceneCamera->ScreenToWorldPoint(screen);
    const float depth = target ? target->get_transform()->get_position().z : 0.0f;
    const Vector3 at{world.x, world.y, depth};
    Ref<GameObject> shot =
        managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(shotPrefab.Get(), at, ZelvoEngine::Quaternion::get_identity()));
    if (Ref<FeedShot> feedShot = shot->GetComponent<FeedShot>())
    {
        // OnItemFed uses this slot object to find the stock record and the count label.
        feedShot->item = slot->get_gameObject();
        feedShot->owner = Ref<FeedingGame>(this);
    }
    Ref<ConsumableItem> item = slot->get_Item();
    if (item && item->visualPrefab)
    {
        Ref<GameObject> visual = managed::Cast<GameObject>(
            ZelvoEngine::Object::Instantiate(item->visualPrefab.Get(), at, ZelvoEngine::Quaternion::get_identity()));
        visual->get_transform()->set_parent(shot->get_transform());
        visual->set_layer(0);
        visual->get_transform()->set_localScale(Vector3{kShotVisualScale, kShotVisualScale, 1});
    }
    shotInFlight = shot;
}

void FeedingGame::OnItemFed(Ref<GameObject> item)
{
    if (busy || !item)
        return;
    // Set before anything else, so that a second shot reaching the mouth meanwhile is refused.
    busy = true;
    Ref<ItemTraySlot> slot = item->GetComponent<ItemTraySlot>();
    Ref<ConsumableItem> record = slot ? slot->get_Item() : nullptr;
    int32_t remaining = 0;
    if (record)
    {
        // Spent first and counted afterwards, so remaining is the stock after this feed. Without a
        // record it stays 0, and the slot is then taken out of the tray below.
        ProgressStore::UseItems(record->stockKey, 1);
        remaining = ProgressStore::GetItemCount(record->stockKey);
    }
    LogItemSpent(record);
    SetCountLabel(item, remaining);
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgressChecked(
            FeedText(kFeedAchievement), AchievementReporter::ThresholdCheck::FromFunction(&FeedingGame::IsFedTotalAtLeast), 100.0);
    itemsLeft -= 1;
    StartCoroutine(Chew(Ref<FeedingGame>(this), kChewSeconds));
    if (remaining < 1 && slot)
    {
        // The notice comes before the removal, while the slot is still in the tray.
        if (slot->notifyWhenUsedUp)
            OnItemUsedUp(slot);
        if (tray)
            tray->Remove(slot);
    }
    const int32_t kind = RollPrize(record);
    // Grows by a factor and then by a fixed step: with growFactor 1.1 and growAdd 0.1 a size of
    // 1.0 becomes 1.2. Passing maxScale or winning a prize drops the size back to baseScale.
    scale = scale * growFactor + growAdd;
    if (scale > maxScale || kind != kNoPrize)
    {
        scale = baseScale;
        // Growth past maxScale comes here too, with kNoPrize as its kind. This sequence starts the
        // blend after the chew, whereas an ordinary feed starts it at once in the other branch.
        StartCoroutine(PrizeSequence(Ref<FeedingGame>(this), kind, kChewSeconds, blendTime));
    }
    else
    {
        if (hitSound && SoundPlayer::get_IsInstantiated())
            SoundPlayer::get_Instance()->PlayOneShot(hitSound);
        blendT = 0;
    }
    // Saved before the blend has run, so a scene left halfway through opens at the final size.
    ProgressStore::SetFloat(FeedText(kScaleKey), scale, ProgressStore::LocalStore);
    // The blend in Update starts from this size, so it has to be taken before the parent's scale
    // moves.
    if (Ref<Transform> parent = TargetParent())
        oldScale = parent->get_localScale();
}

void FeedingGame::OnItemUsedUp(Ref<ItemTraySlot>) {}

Ref<FeedingGame::PrizeEntry> FeedingGame::PickPrize()
{
    Ref<PrizeList> table = TableInUse();
    // With weights 50, 30 and 20 the total is 100. A random value of 0.6 makes the roll 60, the
    // sum runs 50, then 80, and the second entry is taken.
    const float roll = ZelvoEngine::Random::get_value() * totalWeight;
    float sum = 0;
    for (int32_t i = 0; table && i < table->get_Count(); ++i)
    {
        Ref<PrizeEntry> entry = table->get_Item(i);
        if (!entry)
            continue;
        sum += entry->weight;
        if (sum >= roll)
            return entry;
    }
    // Reached, for one, when the table is missing or has no entries; RollPrize takes null as no
    // prize.
    return nullptr;
}

// Picks the prize and also hands it out: stock or coins are added before it returns, and the
// display is scheduled. The result tells OnItemFed which sequence to run.
int32_t FeedingGame::RollPrize(Ref<ConsumableItem> item)
{
    const int32_t fed = ProgressStore::GetItemsUsed();
    const bool special = item && item->visualPrefab && item->visualPrefab->get_name()->ToUtf8() == kSpecialItem;
    // With a chance of 0.25, a random value of 0.3 gives no prize and 0.2 goes on. The chance does
    // not count while the used total is below 2 or when the item's visual is the special one.
    if (ZelvoEngine::Random::get_value() >= prizeChance && fed > 1 && !special)
        return kNoPrize;
    Ref<PrizeEntry> entry;
    // The earliest feeds get the first entry of kind 2 from table A, whichever table is in use,
    // with no random pick.
    if (fed < 2)
    {
        for (int32_t i = 0; !entry && i < prizeTableA->get_Count(); ++i)
            if (prizeTableA->get_Item(i) && prizeTableA->get_Item(i)->kind == 2)
                entry = prizeTableA->get_Item(i);
    }
    else
    {
        entry = PickPrize();
    }
    // The special item trades a plain win for the second entry of table A.
    if (special && entry && entry->kind == kPlainWin && prizeTableA->get_Count() > 1)
        entry = prizeTableA->get_Item(1);
    if (!entry || entry->kind == kNoPrize)
        return kNoPrize;
    // Nothing is shown or added for a plain win, but OnItemFed still runs the prize sequence for
    // it, with an effect at the mouth.
    if (entry->kind == kPlainWin)
        return kPlainWin;
    // Must come before PayCoins, which moves the display and configures the CoinBurst of the prize
    // in it.
    ShowPrize(entry);
    int32_t amount = 1;
    switch (entry->kind)
    {
    case 2: ProgressStore::AddConsumable3(1); break;
    case 3: ProgressStore::AddConsumable4(1); break;
    case 4: ProgressStore::AddConsumable5(1); break;
    case 5: ProgressStore::AddConsumable1(1); break;
    case 7: ProgressStore::AddConsumable2(1); break;
    case kCoinPrize: amount = PayCoins(); break;
    default: break;
    }
    // Indexed by prize kind, 0 to 8. Kinds 0, 1 and 6 map to 0 and send no event; kind 5 sends
    // code 43.
    static constexpr int32_t kRewardCodes[9] = {0, 0, 44, 45, 46, 43, 0, 47, 36};
    if (kRewardCodes[entry->kind] != 0)
        SendFeedEvent(kRewardEvent, {{"code", managed::Int32::ToString(kRewardCodes[entry->kind])},
                                     {"amount", managed::Int32::ToString(amount)}});
    const Ref<FeedingGame> self(this);
    // A coin prize schedules its burst; another kind has the prize holder switched on after
    // blendTime instead.
    if (entry->kind == kCoinPrize)
        InvokeLater(Action::FromMethod(self, &FeedingGame::PlayCoinBurst), kCoinBurstDelay);
    else
        InvokeLater(Action::FromMethod(self, &FeedingGame::ActivatePrizeHolder), blendTime);
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgress(FeedText(kPrizeAchievement), 100.0);
    return entry->kind;
}

void FeedingGame::ShowPrize(const Ref<PrizeEntry>& entry)
{
    Ref<Transform> display = FeedChild(prizeHolder, kPrizeChild);
    if (!display)
        return;
    // The earlier prize is destroyed even when the new entry has no prefab to show.
    if (display->get_childCount() > 0)
        ZelvoEngine::Object::Destroy(display->GetChild(0)->get_gameObject().Get());
    if (!entry->prefab)
        return;
    Ref<GameObject> shown = managed::Cast<GameObject>(
        ZelvoEngine::Object::Instantiate(entry->prefab.Get(), display->get_position(), display->get_rotation()));
    shown->get_transform()->set_parent(display);
    // Set after parenting, so that the entry's scale is relative to the display.
    shown->get_transform()->set_localScale(Vector3{1, 1, 1} * entry->scale);
}

int32_t FeedingGame::PayCoins()
{
    const int32_t low = FeedTuning(kCoinMinKey);
    const int32_t high = FeedTuning(kCoinMaxKey);
    // The integer Range leaves out its upper end, hence high + 1: limits of 5 and 10 pay 5 to 10.
    // If high is below low, low is paid. With neither limit tuned the amount is 0 and no coins are
    // added.
    const int32_t amount = high >= low ? ZelvoEngine::Random::Range(low, high + 1) : low;
    if (amount <= 0)
        return amount;
    ProgressStore::AddCoins(amount);
    LevelCompleteReports::CurrencyEarned(FeedText(kCoinSource), amount);
    Ref<Transform> display = FeedChild(prizeHolder, kPrizeChild);
    Ref<GameObject> mouth = GameObject::FindGameObjectWithTag(FeedText(kFeedMouthTag));
    Ref<ZelvoEngine::Camera> mainCamera = ZelvoEngine::Camera::get_main();
    // Carries the mouth's position over from the main camera to the UI camera by the ratio of
    // their orthographic sizes: a mouth at x 4 with sizes 10 and 5 goes to x 2. This takes both
    // cameras as centred on the origin. The zero test guards the division.
    if (display && mouth && mainCamera && uiCamera && mainCamera->get_orthographicSize() != 0)
        display->set_position(mouth->get_transform()->get_position() / mainCamera->get_orthographicSize() *
                              uiCamera->get_orthographicSize());
    if (display && display->get_childCount() > 0)
        if (Ref<CoinBurst> burst = display->GetChild(0)->get_gameObject()->GetComponent<CoinBurst>())
            burst->Configure(amount, false, 10.0f);
    return amount;
}

void FeedingGame::ActivatePrizeHolder()
{
    if (prizeHolder)
        prizeHolder->SetActive(true);
}

void FeedingGame::PlayCoinBurst()
{
    // Searched again after the delay; if no prize is on display by then, nothing plays.
    Ref<Transform> display = FeedChild(prizeHolder, kPrizeChild);
    if (display && display->get_childCount() > 0)
        if (Ref<CoinBurst> burst = display->GetChild(0)->get_gameObject()->GetComponent<CoinBurst>())
            burst->Play();
}

// Has to follow UseItems, so that the reported stock no longer includes the item just fed.
void FeedingGame::LogItemSpent(const Ref<ConsumableItem>& item)
{
    Ref<String> name = item ? item->name : nullptr;
    SendFeedEvent(kItemSpentEvent, {{"item", name},
                                    {"amount", FeedText("1")},
                                    {"source", FeedText(kCoinSource)},
                                    {"left", managed::Int32::ToString(item ? ProgressStore::GetItemCount(item->stockKey) : 0)},
                                    {"fed_total", GetFedTotalText()},
                                    {"size", managed::Int32::ToString(ProgressStore::GetItemTotal())}});
}

void FeedingGame::Flinch()
{
    // A chew or a prize in progress is not interrupted.
    if (busy)
        return;
    // This holds even when another drag is under way; Update then turns the neutral face back to
    // anticipation.
    baseExpression = kNeutral;
    StartCoroutine(FlinchFor(Ref<FeedingGame>(this), kFlinchSeconds));
}

void FeedingGame::SetIdleEnabled(bool value)
{
    // The wait starts over only when idling goes from off to on; a repeated true leaves the timer
    // as it is.
    if (value && !idleEnabled)
        idleTimer = 0;
    idleEnabled = value;
}

void FeedingGame::PlayReaction(int32_t expression)
{
    // A voice of the same kind that is still held is not started over.
    if (currentVoice && currentVoiceKind == expression)
        return;
    // Anticipation is cut short by another reaction, even by one that turns out to have no sounds.
    // Voices of other kinds are not stopped here.
    if (currentVoiceKind == kAnticipation && currentVoice)
        currentVoice->Stop();
    Ref<FeedingSoundEntry> found;
    for (int32_t i = 0; reactionSounds && !found && i < reactionSounds->get_Count(); ++i)
        if (reactionSounds->get_Item(i) && reactionSounds->get_Item(i)->kind == expression)
            found = reactionSounds->get_Item(i);
    if (!found || !found->sounds || found->sounds->GetLength() == 0 || !SoundPlayer::get_IsInstantiated())
        return;
    // Range leaves out its upper end, so the index stays between 0 and the length minus 1.
    Ref<ZelvoEngine::AudioSource> sound = found->sounds->Data()[ZelvoEngine::Random::Range(0, found->sounds->GetLength())];
    currentVoice = SoundPlayer::get_Instance()->PlayOneShot(sound);
    currentVoiceKind = expression;
}

void FeedingGame::InvokeLater(Ref<Action> action, float seconds) { StartCoroutine(DelayThenCall(action, seconds)); }

// The action and the delay are taken by value, which keeps them in the coroutine's frame across
// the wait.
managed::IEnumerator FeedingGame::DelayThenCall(Ref<Action> action, float seconds)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    if (action)
        action->Invoke();
}

void FeedingGame::SetCountLabel(Ref<GameObject> object, int32_t count)
{
    if (Ref<Transform> label = FeedChild(object, kCountLabelChild))
        if (Ref<ZelvoEngine::TextMesh> text = label->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>())
            text->set_text(managed::Int32::ToString(count));
}

Ref<String> FeedingGame::GetFedTotalText() { return managed::Int32::ToString(ProgressStore::GetItemsUsed()); }

// OnItemFed hands this function to ReportProgressChecked as the threshold test, which is why it
// works without an object.
bool FeedingGame::IsFedTotalAtLeast(int32_t n) { return ProgressStore::GetItemsUsed() >= n; }

void FeedingGame::OnTrayReset(bool reset)
{
    if (reset && tray)
        tray->ResetSlots();
}

void FeedingGame::OnDebugKey(int32_t key)
{
    Ref<CharacterFace> face = Face();
    // The keys try out expressions in the editor and do nothing elsewhere or without a face. Key 4
    // starts a random idle.
    if (PlatformUtil::IsNotEditor() || !face)
        return;
    switch (key)
    {
    case 1: face->PlayExpressionSequence(12, baseExpression); break;
    case 2: face->PlayExpressionSequence(11, baseExpression); break;
    case 3: face->PlayExpressionSequence(kReveal, baseExpression); break;
    case 5: face->PlayExpressionSequence(kChew, baseExpression); break;
    case 4: StartCoroutine(Idle(Ref<FeedingGame>(this))); break;
    default: break;
    }
}

void FeedingGame::Update()
{
    // Set again in each frame, so the notice follows both flag C and itemsLeft, which OnItemFed
    // lowers.
    if (outOfItemsNotice)
        outOfItemsNotice->SetActive(GameConfig::get_FlagC() && itemsLeft == 0);
    const float dt = ZelvoEngine::Time::get_deltaTime();
    // blendT is negative while no blend runs and otherwise climbs from 0 to just past 1. With a
    // blendTime of 0.5 a frame of 0.1 seconds adds 0.2; with a blendTime of 0 the 2.0 ends the
    // blend in this frame.
    if (blendT >= 0)
    {
        blendT += blendTime > 0 ? dt / blendTime : 2.0f;
        // The blend's last frame lands on the size itself, not short of it.
        if (Ref<Transform> parent = TargetParent())
            parent->set_localScale(Vector3::Lerp(oldScale, Vector3{1, 1, 1} * scale, blendT > 1 ? 1.0f : blendT));
        // Kept outside the parent test above, so that busy is cleared and the next item can be fed
        // even without a target.
        if (blendT > 1)
        {
            busy = false;
            blendT = -1;
        }
    }
    if (idleEnabled)
    {
        // idleDelay is waited out once after idling is switched on; from then on idles follow at
        // random gaps between idleMin and idleMax.
        if (idleTimer < idleDelay)
        {
            idleTimer += dt;
        }
        else
        {
            idleElapsed += dt;
            if (idleElapsed > nextIdle)
            {
                idleElapsed = 0;
                nextIdle = ZelvoEngine::Random::Range(idleMin, idleMax);
                StartCoroutine(Idle(Ref<FeedingGame>(this)));
            }
        }
    }
    if (!aiming)
        return;
    Ref<CharacterFace> face = Face();
    if (!face)
        return;
    // A flinch that ends during a drag leaves the neutral face, which is put back to anticipation
    // here.
    if (face->expression == kNeutral)
        face->SetExpression(kAnticipation);
    // While another expression shows, such as a chew, the sound timer stands still.
    if (face->expression != kAnticipation)
        return;
    aimSoundTimer -= dt;
    if (aimSoundTimer <= 0)
    {
        PlayReaction(kAnticipation);
        aimSoundTimer = kAimSoundInterval;
    }
}

// The game is taken by value, so the coroutine's frame holds the reference through the wait. The
// face and baseExpression are read again afterwards, so a drag begun meanwhile makes the chew end
// on anticipation.
managed::IEnumerator FeedingGame::Chew(Ref<FeedingGame> game, float seconds)
{
    game->PlayReaction(kChew);
    if (Ref<CharacterFace> face = game->Face())
        face->SetExpression(kChew);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    if (Ref<CharacterFace> face = game->Face())
        face->SetExpression(game->baseExpression);
}

// Does not set busy, so an item can be fed during a flinch.
managed::IEnumerator FeedingGame::FlinchFor(Ref<FeedingGame> game, float seconds)
{
    game->PlayReaction(kFlinch);
    if (Ref<CharacterFace> face = game->Face())
        face->SetExpression(kFlinch);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    if (Ref<CharacterFace> face = game->Face())
        face->SetExpression(game->baseExpression);
}

managed::IEnumerator FeedingGame::Idle(Ref<FeedingGame> game)
{
    Ref<CharacterFace> face = game->Face();
    if (!face || !game->idleExpressions || game->idleExpressions->GetLength() == 0)
        co_return;
    const int32_t id = game->idleExpressions->Data()[ZelvoEngine::Random::Range(0, game->idleExpressions->GetLength())];
    game->PlayReaction(id);
    face->SetExpression(id);
    // The wait lasts as long as the expression itself. baseExpression is read after it, so a drag
    // begun meanwhile decides the face that follows.
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(face->ExpressionLength(id));
    face->SetExpression(game->baseExpression);
}

// A method of its own, so that PrizeSequence can pass it to InvokeLater as a delayed action.
void FeedingGame::StartBlend() { blendT = 0; }

void FeedingGame::SpawnReactionEffect()
{
    if (!reactionEffects || reactionEffects->GetLength() == 0)
        return;
    Ref<GameObject> effect = reactionEffects->Data()[ZelvoEngine::Random::Range(0, reactionEffects->GetLength())];
    Ref<GameObject> mouth = GameObject::FindGameObjectWithTag(FeedText(kFeedMouthTag));
    if (!effect || !mouth)
        return;
    const Vector3 at = mouth->get_transform()->get_position();
    ZelvoEngine::Object::Instantiate(effect.Get(), Vector3{at.x, at.y, -2}, ZelvoEngine::Quaternion::get_identity());
}

managed::IEnumerator FeedingGame::PrizeSequence(Ref<FeedingGame> game, int32_t kind, float chewSeconds, float revealSeconds)
{
    game->PlayReaction(kChew);
    if (Ref<CharacterFace> face = game->Face())
        face->SetExpression(kChew);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(chewSeconds);
    // The blend starts kRevealDelay after the chew, and busy stays set until it ends, so a prize
    // holds up the next feed for longer than an ordinary one.
    game->InvokeLater(Action::FromMethod(game, &FeedingGame::StartBlend), kRevealDelay);
    // A plain win puts no object on display, so a random effect at the mouth marks it instead.
    if (kind <= kPlainWin)
        game->InvokeLater(Action::FromMethod(game, &FeedingGame::SpawnReactionEffect), kRevealDelay);
    game->PlayReaction(kReveal);
    if (Ref<CharacterFace> face = game->Face())
        face->SetExpression(kReveal);
    // OnItemFed passes blendTime for this wait, so the reveal face is held as long as one size
    // blend takes.
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(revealSeconds);
    if (Ref<CharacterFace> face = game->Face())
        face->SetExpression(game->baseExpression);
}
}  // namespace Game
