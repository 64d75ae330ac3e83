/*
 * Keeps five boost slots in step with the player's stock, the level's offer and the boosts in use.
 * Awake finds the slots and listens for show and hide events, OnEnable covers the boosts the level
 * lacks, and Start fills in counts and frames before listening for stock changes. Each stock
 * message then goes through OnStockEvent to its slot's count and frame. Names, fields and
 * availability share one order, boost 1 to 5 at indices 0 to 4, which has to stay the same
 * everywhere.
 */
#include "Game/Menus/BoostBar.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/NamedListLookup.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::BoostBar, Game::kGameImage, "", "BoostBar")
{
    MANAGED_FIELD(boost1Slot);
    MANAGED_FIELD(boost2Slot);
    MANAGED_FIELD(boost3Slot);
    MANAGED_FIELD(boost4Slot);
    MANAGED_FIELD(boost5Slot);
    MANAGED_METHOD(FindDeep);
    MANAGED_METHOD(SetSlotCount);
    MANAGED_METHOD(SetSlotState);
    MANAGED_METHOD(RefreshAll);
    MANAGED_METHOD(RefreshAvailability);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(OnBoost1Count);
    MANAGED_METHOD(OnBoost2Count);
    MANAGED_METHOD(OnBoost3Count);
    MANAGED_METHOD(OnBoost4Count);
    MANAGED_METHOD(OnBoost5Count);
    MANAGED_METHOD(ShowPerLevelActive);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

namespace
{
Ref<String> SlotText(const char* text) { return String::FromUtf8(text); }

// The slot must not be null; a missing child or text mesh is passed over.
void SetBoostText(const Ref<Transform>& slot, const char* child, const Ref<String>& text)
{
    Ref<Transform> node = slot->Find(SlotText(child));
    if (Ref<ZelvoEngine::TextMesh> mesh = node ? node->GetComponent<ZelvoEngine::TextMesh>() : nullptr)
        mesh->set_text(text);
}

// The per-level flag of boost 4: the level's solution-seen mark.
bool BoostBarSeenInLevel()
{
    // The mark is stored per level under the level's name plus the solution-seen suffix. Without a
    // level name there is no key to read, and the boost counts as not seen; an absent mark reads
    // as false too.
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<String> level = context ? context->GetLevelNameOrLoaded() : nullptr;
    if (!level)
        return false;
    Ref<String> key = String::FromUtf8(level->ToUtf8() + GameplayDirector::kSolutionSeenSuffix);
    return ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr);
}
}  // namespace

// Tries the direct lookup at each level before descending, then searches the children depth first.
// If a name occurs twice, a direct child of the root wins over a deeper one, and among deeper ones
// the first branch that has it.
Ref<Transform> BoostBar::FindDeep(Ref<Transform> root, Ref<String> name)
{
    if (!root)
        return nullptr;
    if (Ref<Transform> hit = root->Find(name))
        return hit;
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (Ref<Transform> hit = FindDeep(root->GetChild(i), name))
            return hit;
    return nullptr;
}

void BoostBar::SetSlotCount(Ref<String> slotName, int32_t count)
{
    // The slot is searched for by name under the bar on each call, so this does not depend on the
    // slot fields that Awake fills.
    Ref<Transform> slot = FindDeep(get_transform(), slotName);
    if (!slot)
        return;
    // A negative count is shown as 0: -1 gives "0", 3 gives "3".
    const Ref<String> shown = managed::Int32::ToString(count < 0 ? 0 : count);
    SetBoostText(slot, kCountName, shown);
    SetBoostText(slot, kCountShadowName, shown);
}

// Picks the slot's active or idle frame by name through its NamedListLookup; a null slot or one
// without the lookup is left alone.
void BoostBar::SetSlotState(Ref<GameObject> slot, bool active)
{
    Ref<NamedListLookup> frames = slot ? slot->GetComponent<NamedListLookup>() : nullptr;
    if (frames)
        frames->FindByName(SlotText(active ? kActiveFrameName : kIdleFrameName));
}

// Rereads all counts and sets every frame to idle, whatever boosts are in use; Start is where the
// frames are worked out from the contraption and the seen mark.
void BoostBar::RefreshAll()
{
    // The consumables are numbered differently from the boosts: boosts 1 to 5 take consumables 3,
    // 4, 5, 1 and 2. Start repeats this pairing, so a change has to be made in both.
    SetSlotCount(SlotText(kSlotNames[3]), ProgressStore::GetConsumable1());
    SetSlotState(boost4Slot, false);
    SetSlotCount(SlotText(kSlotNames[0]), ProgressStore::GetConsumable3());
    SetSlotState(boost1Slot, false);
    SetSlotCount(SlotText(kSlotNames[1]), ProgressStore::GetConsumable4());
    SetSlotState(boost2Slot, false);
    SetSlotCount(SlotText(kSlotNames[2]), ProgressStore::GetConsumable5());
    SetSlotState(boost3Slot, false);
    SetSlotCount(SlotText(kSlotNames[4]), ProgressStore::GetConsumable2());
    SetSlotState(boost5Slot, false);
}

void BoostBar::RefreshAvailability()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director)
        return;
    // Entry i must belong to slots[i]. Boost 4 has no enable flag of its own and depends on the
    // level having solutions: when there are none, available[3] is false and the cover in
    // boost4Slot is shown. Without a director the covers stay as they are.
    const bool available[5] = {director->powerUpAEnabled, director->powerUpBEnabled, director->powerUpCEnabled,
                               director->get_HasSolutions(), director->powerUpDEnabled};
    const Ref<GameObject> slots[5] = {boost1Slot, boost2Slot, boost3Slot, boost4Slot, boost5Slot};
    for (int32_t i = 0; i < 5; ++i)
    {
        Ref<Transform> cover = slots[i] ? slots[i]->get_transform()->Find(SlotText(kCoverName)) : nullptr;
        if (cover)
            cover->get_gameObject()->SetActive(!available[i]);
    }
}

// The listener is added in Awake and not tied to enabling, so the hidden bar still receives the
// event that shows it. Showing it runs OnEnable, which refreshes the covers.
void BoostBar::OnUiEvent(UiEvent event)
{
    if (event.code == kShowEvent)
    {
        Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
        // Once the level is complete a show event is ignored, so the bar does not come back over
        // the finished level. With no director the bar is shown.
        if (!director || director->get_GameState() != GameState::LevelComplete)
            get_gameObject()->SetActive(true);
    }
    else if (event.code == kHideEvent)
        get_gameObject()->SetActive(false);
}

// The boost number must be 1 to 5, as it indexes both arrays after subtracting 1. Boost 4 with a
// count of 2 writes "2" to the slot named by kSlotNames[3] and gives boost4Slot the active frame.
// The frame turns active on any stock message, whatever the count.
void BoostBar::OnStockEvent(int32_t boost, int32_t count)
{
    SetSlotCount(SlotText(kSlotNames[boost - 1]), count);
    const Ref<GameObject> slots[5] = {boost1Slot, boost2Slot, boost3Slot, boost4Slot, boost5Slot};
    SetSlotState(slots[boost - 1], true);
}

void BoostBar::OnBoost1Count(PowerUpAStockChanged change) { OnStockEvent(1, change.stock); }
void BoostBar::OnBoost2Count(PowerUpBStockChanged change) { OnStockEvent(2, change.stock); }
void BoostBar::OnBoost3Count(PowerUpCStockChanged change) { OnStockEvent(3, change.stock); }
void BoostBar::OnBoost4Count(SolutionTokenStockChanged change) { OnStockEvent(4, change.stock); }
void BoostBar::OnBoost5Count(PowerUpDStockChanged change) { OnStockEvent(5, change.stock); }

// Works one way only: true hides the locked node and shows the open one, while false changes
// nothing and leaves the nodes as the scene has them. Both are looked up from the bar itself, not
// through FindDeep.
void BoostBar::ShowPerLevelActive(bool active)
{
    if (!active)
        return;
    Ref<Transform> transform = get_transform();
    if (Ref<Transform> locked = transform->Find(SlotText(kPerLevelLockedName)))
        locked->get_gameObject()->SetActive(false);
    if (Ref<Transform> open = transform->Find(SlotText(kPerLevelOpenName)))
        open->get_gameObject()->SetActive(true);
}

void BoostBar::Awake()
{
    // Pointers to the fields let one loop fill all five. A slot that is not found becomes null,
    // even if its field was set before, and the other methods then skip it.
    Ref<GameObject>* slots[5] = {&boost1Slot, &boost2Slot, &boost3Slot, &boost4Slot, &boost5Slot};
    for (int32_t i = 0; i < 5; ++i)
    {
        Ref<Transform> found = FindDeep(get_transform(), SlotText(kSlotNames[i]));
        *slots[i] = found ? found->get_gameObject() : nullptr;
    }
    TypedEventHub<UiEvent>::AddListener(TypedEventHub<UiEvent>::Handler::FromMethod(Ref<BoostBar>(this), &BoostBar::OnUiEvent));
}

void BoostBar::Start()
{
    // The initial counts come from the store; after this only stock messages and RefreshAll change
    // them.
    SetSlotCount(SlotText(kSlotNames[3]), ProgressStore::GetConsumable1());
    SetSlotCount(SlotText(kSlotNames[0]), ProgressStore::GetConsumable3());
    SetSlotCount(SlotText(kSlotNames[1]), ProgressStore::GetConsumable4());
    SetSlotCount(SlotText(kSlotNames[2]), ProgressStore::GetConsumable5());
    SetSlotCount(SlotText(kSlotNames[4]), ProgressStore::GetConsumable2());
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director or a design contraption hasBuilt is false, and the && below keeps built
    // from being used while null.
    Ref<Contraption> built = director ? director->get_DesignContraption() : nullptr;
    const bool hasBuilt = static_cast<bool>(built);
    SetSlotState(boost1Slot, hasBuilt && built->get_gameObject()->GetComponent<PowerUpAComponent>());
    SetSlotState(boost2Slot, hasBuilt && built->get_PowerUpBOn());
    // Boost 3 is an amount, not a switch: 1 counts as idle and anything above it as active.
    SetSlotState(boost3Slot, hasBuilt && built->get_PowerUpCAmount() > 1);
    SetSlotState(boost5Slot, hasBuilt && built->get_PowerUpDOn());
    // Boost 4 leaves nothing to check on the contraption, so its frame comes from the level's seen
    // mark, which also opens the per-level node.
    const bool seen = BoostBarSeenInLevel();
    SetSlotState(boost4Slot, seen);
    ShowPerLevelActive(seen);
    // Comes last, so a stock message cannot set a frame that the lines above would then overwrite.
    Listen(true);
}

// Runs on every activation, after Awake has filled the slot fields it reads, so the covers match
// the level each time the bar appears.
void BoostBar::OnEnable() { RefreshAvailability(); }

void BoostBar::OnDestroy()
{
    TypedEventHub<UiEvent>::RemoveListener(TypedEventHub<UiEvent>::Handler::FromMethod(Ref<BoostBar>(this), &BoostBar::OnUiEvent));
    Listen(false);
}

// Adds or removes the five stock listeners. Both halves must name the same event and method pairs:
// one left out of the removal would keep a handler to this bar after OnDestroy.
void BoostBar::Listen(bool add)
{
    const Ref<BoostBar> self(this);
    if (add)
    {
        TypedEventHub<PowerUpAStockChanged>::AddListener(TypedEventHub<PowerUpAStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost1Count));
        TypedEventHub<PowerUpBStockChanged>::AddListener(TypedEventHub<PowerUpBStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost2Count));
        TypedEventHub<PowerUpCStockChanged>::AddListener(TypedEventHub<PowerUpCStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost3Count));
        TypedEventHub<SolutionTokenStockChanged>::AddListener(
            TypedEventHub<SolutionTokenStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost4Count));
        TypedEventHub<PowerUpDStockChanged>::AddListener(TypedEventHub<PowerUpDStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost5Count));
        return;
    }
    TypedEventHub<PowerUpAStockChanged>::RemoveListener(TypedEventHub<PowerUpAStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost1Count));
    TypedEventHub<PowerUpBStockChanged>::RemoveListener(TypedEventHub<PowerUpBStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost2Count));
    TypedEventHub<PowerUpCStockChanged>::RemoveListener(TypedEventHub<PowerUpCStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost3Count));
    TypedEventHub<SolutionTokenStockChanged>::RemoveListener(
        TypedEventHub<SolutionTokenStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost4Count));
    TypedEventHub<PowerUpDStockChanged>::RemoveListener(TypedEventHub<PowerUpDStockChanged>::Handler::FromMethod(self, &BoostBar::OnBoost5Count));
}
}  // namespace Game
