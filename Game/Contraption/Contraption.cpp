/*
 * Keeps the parts of a contraption in two forms: a list of the parts and a grid that finds a part
 * by its cell. During a run, Update moves a connectivity scan on by a step, times how long the
 * core has been nearly still and hands touches to the parts. The remaining methods look parts up,
 * turn the layout into text or a digest, save the dataset, and copy the whole object with its
 * active states. Parts in the list need not be in the grid, so a search by kind and a search by
 * cell can differ.
 */
#include "Game/Contraption/Contraption.h"

#include <string>

#include "Game/Framework/GameTags.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SaveFileCipher.h"
#include "Platform/Managed/Text/Convert.h"
#include "Platform/Managed/Text/Encoding.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"

MANAGED_REGISTER(Game::Contraption, Game::kGameImage, "", "Contraption")
{
    MANAGED_FIELD(parts).Private();
    MANAGED_FIELD(grid).Private();
    MANAGED_FIELD(savedVelocities).Private();
    MANAGED_FIELD(sceneCamera).Private();
    MANAGED_FIELD(dataset).Private();
    MANAGED_FIELD(joints).Private();
    MANAGED_FIELD(ropes).Private();
    MANAGED_FIELD(isRunning).Private();
    MANAGED_FIELD(liveCountedParts).Private();
    MANAGED_FIELD(powerMultiplier).Private();
    MANAGED_FIELD(totalLoad).Private();
    MANAGED_FIELD(stillTime).Private();
    MANAGED_FIELD(groups).Private();
    MANAGED_FIELD(coreReachableGroups).Private();
    MANAGED_FIELD(controlCounts).Private();
    MANAGED_FIELD(poweredCounts).Private();
    MANAGED_FIELD(unpoweredCounts).Private();
    MANAGED_FIELD(ignoredTouchLayer).Private();
    MANAGED_FIELD(hasBrokenJoint).Private();
    MANAGED_FIELD(buttonGroups).Private();
    MANAGED_FIELD(fixedPartCount).Private();
    MANAGED_FIELD(connectivityScan).Private();
    MANAGED_FIELD(groupSearch).Private();
    MANAGED_FIELD(coreMagnetOn).Private();
    MANAGED_FIELD(coreAttachmentOn).Private();
    MANAGED_FIELD(attachmentPrefab).Private().NotSerialized();
    MANAGED_FIELD(coreAttachment).Private().NotSerialized();
    MANAGED_FIELD(groundContactFlag).Private();
    MANAGED_FIELD(hookStates).Private();
    MANAGED_FIELD(swingCount).Private();
    MANAGED_FIELD(layoutDigest).Private();
    MANAGED_FIELD(cameraTarget).Private();
    MANAGED_FIELD(corePart).Private();
    MANAGED_FIELD(validityCache).Private();
    MANAGED_FIELD(validityDirty).Private();
    MANAGED_FIELD(refreshingGroups).Private();
    MANAGED_FIELD(powerUpBOn);
    MANAGED_FIELD(powerUpCOn);
    MANAGED_FIELD(powerUpCAmount);
    MANAGED_FIELD(powerUpDOn);
    MANAGED_FIELD(secondFlag).Private();
    MANAGED_FIELD(finishFlag).NotSerialized();
    MANAGED_NATIVE_FIELD(m_AutoAlignTurns);
    MANAGED_NATIVE_FIELD(m_Preparing);
    MANAGED_NATIVE_FIELD(m_PreparedBreakForces);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(get_PartList);
    MANAGED_METHOD(GetPartAt);
    MANAGED_METHOD(SetCell);
    MANAGED_METHOD(AddPart);
    MANAGED_METHOD(FindCorePart);
    MANAGED_METHOD(FindPartOfKind);
    MANAGED_METHOD(HasPartOfKind);
    MANAGED_METHOD(GetSummaryText);
    MANAGED_METHOD(CountPartsOfKind);
    MANAGED_METHOD(AddFixedPart);
    MANAGED_METHOD(GetPlayerPartCount);
    MANAGED_METHOD(IsRunning);
    MANAGED_METHOD(get_HasBrokenJoint);
    MANAGED_METHOD(MarkJointBroken);
    MANAGED_METHOD(HasLiveCountedParts);
    MANAGED_METHOD(get_TotalLoad);
    MANAGED_METHOD(IsAtRest);
    MANAGED_METHOD(IsDone);
    MANAGED_METHOD(SetCameraTarget);
    MANAGED_METHOD(SetHookState);
    MANAGED_METHOD(AnyHookAttached);
    MANAGED_METHOD(get_GroundContactFlag);
    MANAGED_METHOD(set_GroundContactFlag);
    MANAGED_METHOD(get_SwingCount);
    MANAGED_METHOD(set_SwingCount);
    MANAGED_METHOD(IsPowerBoosted);
    MANAGED_METHOD(SetCoreMagnet);
    MANAGED_METHOD(SetCoreAttachment);
    MANAGED_METHOD(get_CoreAttachmentOn);
    MANAGED_METHOD(RefreshCoreAttachment);
    MANAGED_METHOD(ApplyPowerBoost);
    MANAGED_METHOD(ResetPowerBoost);
    MANAGED_METHOD(AttachBoostEffect);
    MANAGED_METHOD(HasEdgeDecoration);
    MANAGED_METHOD(AddEdgeDecoration);
    MANAGED_METHOD(ComputeLayoutDigest);
    MANAGED_METHOD(SaveLayout);
    MANAGED_METHOD(Clone);
    MANAGED_METHOD(SetHierarchyActive);
    MANAGED_METHOD(CopyActiveStates);
    MANAGED_METHOD(PlacePartAt);
    MANAGED_METHOD(PlacePart);
    MANAGED_METHOD(TakePartAt);
    MANAGED_METHOD(RemovePartAt);
    MANAGED_METHOD(RemovePart);
    MANAGED_METHOD(ClearPlayerParts);
    MANAGED_METHOD(CanPlaceAt);
    MANAGED_METHOD(AutoAlign);
    MANAGED_METHOD(TurnPart);
    MANAGED_METHOD(HasConnectableSide);
    MANAGED_METHOD(IsSupportAt);
    MANAGED_METHOD(AcceptsAt);
    MANAGED_METHOD(IsPartAt);
    MANAGED_METHOD(GetNeighbourParts);
    MANAGED_METHOD(MarkLayoutChanged);
    MANAGED_METHOD(RefreshNeighbours);
    MANAGED_METHOD(CheckAllOrientations);
    MANAGED_METHOD(ShiftParts);
    MANAGED_METHOD(CanShiftParts);
    MANAGED_METHOD(IsValid);
    MANAGED_METHOD(PrepareForRun);
    MANAGED_METHOD(CanConnect);
    MANAGED_METHOD(CanConnectToward);
    MANAGED_METHOD(GetNeighbour);
    MANAGED_METHOD(JoinRigidly);
    MANAGED_METHOD(JoinWithPartJoint);
    MANAGED_METHOD(AddPartJoint);
    MANAGED_METHOD(GetJoinedParts);
    MANAGED_METHOD(IsJoined);
    MANAGED_METHOD(CollectJoints);
    MANAGED_METHOD(MakeJointsUnbreakable);
    MANAGED_METHOD(DestroyAllJoints);
    MANAGED_METHOD(DestroyAllParts);
    MANAGED_METHOD(FreezeMotion);
    MANAGED_METHOD(ResumeMotion);
    MANAGED_METHOD(CleanUpBrokenJoints);
    MANAGED_METHOD(GetBreakForce);
    MANAGED_METHOD(StartConnectivityScan);
    MANAGED_METHOD(ConnectivityStep);
    MANAGED_METHOD(RunConnectivityScan);
    MANAGED_METHOD(UpdateConnectivity);
    MANAGED_METHOD(NotifyGroupsChanged);
    MANAGED_METHOD(GetPowerFactor);
    MANAGED_METHOD(GroupHasPoweredPart);
    MANAGED_METHOD(GroupHasControlPart);
    MANAGED_METHOD(GetGroupControlPart);
    MANAGED_METHOD(GetGroupPartCount);
    MANAGED_METHOD(RecordGroundContact);
    MANAGED_METHOD(GetGroupGroundContactTime);
    MANAGED_METHOD(ComputeCoreReach);
    MANAGED_METHOD(IsGroupReachable);
    MANAGED_METHOD(IsConnectedToCore);
    MANAGED_METHOD(AreConnected);
    MANAGED_METHOD(GetViewBounds);
    MANAGED_METHOD(ExpandRect);
    MANAGED_METHOD(AddControlCount);
    MANAGED_METHOD(RecountParts);
    MANAGED_METHOD(HasCountedPart);
    MANAGED_METHOD(CountPoweredKinds);
    MANAGED_METHOD(BuildButtonGroups);
    MANAGED_METHOD(GetButtonGroups);
    MANAGED_METHOD(PressButton);
    MANAGED_METHOD(ToggleEngines);
    MANAGED_METHOD(ActivateFarthest);
    MANAGED_METHOD(ActivateMatching);
    MANAGED_METHOD(SwitchOffPowered);
    MANAGED_METHOD(StopRun);
    MANAGED_METHOD(ToggleGroupEngines);
    MANAGED_METHOD(RefreshGroupPower);
    MANAGED_METHOD(SetGroupPowerSources);
    MANAGED_METHOD(GroupHasRunningPoweredPart);
    MANAGED_METHOD(IsButtonOn);
    MANAGED_METHOD(AnyLoadedPartOn);
    MANAGED_METHOD(AllActivatableLoadedPartsOn);
    MANAGED_METHOD(ButtonCategoryOfKind);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// The collections are made here, before Awake, because the methods that walk them mostly do so
// without a null test. The dataset is not among them: Awake makes it, or AppendDatasetUnit when it
// is needed sooner.
void Contraption::Construct()
{
    BaseBehaviour::Construct();
    parts = managed::New<PartList>();
    grid = managed::New<managed::Dictionary<int32_t, Ref<PartBase>>>();
    savedVelocities = managed::New<managed::Dictionary<Ref<ZelvoEngine::Rigidbody>, Vector3>>();
    joints = managed::New<managed::List<Ref<PartJoint>>>();
    ropes = managed::New<managed::List<Ref<RopePart>>>();
    groups = managed::New<managed::List<Ref<PartGroup>>>();
    coreReachableGroups = managed::New<managed::List<int32_t>>();
    controlCounts = managed::New<CountTable>();
    poweredCounts = managed::New<CountTable>();
    unpoweredCounts = managed::New<CountTable>();
    buttonGroups = managed::New<managed::List<Ref<ButtonGroup>>>();
    groupSearch = managed::New<GroupSearch>();
    hookStates = managed::New<managed::Dictionary<int32_t, bool>>();
    layoutDigest = managed::String::FromUtf8("");
    refreshingGroups = managed::New<managed::HashSet<int32_t>>();
}

void Contraption::Awake()
{
    // This replaces a dataset that is already there, so units meant to last have to be appended
    // after Awake.
    dataset = managed::New<ContraptionDataset>();
    if (Ref<GameObject> camera = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kCameraTag)))
        sceneCamera = camera->GetComponent<ZelvoEngine::Camera>();
    // The layer's number is looked up once here, so that the touch loop only compares integers for
    // each part.
    ignoredTouchLayer = ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(kIgnoredTouchLayer));
    LoadAttachmentPrefab();
}

void Contraption::Update()
{
    // Outside a run nothing below happens: no scan step, no still time and no touches.
    if (!isRunning)
        return;
    if (connectivityScan)
    {
        // The scan advances by one step a frame, which spreads its cost. Until it is done, the
        // group notice, the recount and the core's reach are not refreshed from here.
        ConnectivityStep(connectivityScan);
        if (connectivityScan->done)
        {
            // The field is cleared before the calls that follow, so a new scan started by one of
            // them would not be wiped out here.
            connectivityScan = nullptr;
            NotifyGroupsChanged();
            RecountParts();
            ComputeCoreReach();
        }
    }
    if (corePart)
        if (Ref<ZelvoEngine::Rigidbody> coreBody = corePart->get_rigidbody())
        {
            // Still time is an unbroken stretch: at speed 0.1, fifty frames of 0.02 seconds add up
            // to 1 second, and a single frame at 0.2 or faster sets it back to 0. Without a core
            // or its body the value stays as it is.
            if (coreBody->get_velocity().get_magnitude() < 0.2f)
                stillTime += ZelvoEngine::Time::get_deltaTime();
            else
                stillTime = 0;
        }
    TouchParts();
}

void Contraption::TouchParts()
{
    // Without the input router there are no touches to take; the router registers itself, so this
    // looks nothing up.
    if (!InputRouter::get_IsInstantiated())
        return;
    const int32_t count = InputRouter::GetActivePointerCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Ref<InputState> touch = InputRouter::GetInput(i);
        // Only a pointer that went down and has not been marked as a hit goes on to the parts.
        if (!touch || !touch->down || touch->hasHit)
            continue;
        const Vector3 point = SceneRefs::ScreenToWorldWithTaggedCamera(touch->x, touch->y);
        // The parts are tried in list order and the first that fits takes the touch, so where two
        // overlap the earlier one reacts. A part with a heldPart is passed over, which leaves the
        // touch to a later part in the list.
        for (int32_t p = 0; p < parts->get_Count(); ++p)
        {
            Ref<PartBase> part = parts->get_Item(p);
            if (!part || part->heldPart || !part->IsNear(point) ||
                part->get_gameObject()->get_layer() == ignoredTouchLayer)
                continue;
            part->OnTouched(point);
            // Sent after the part has reacted, and once for each touch taken, since the loop over
            // the parts ends here.
            TypedEventHub<TouchNotification>::Send(TouchNotification{});
            break;
        }
    }
}

// ---- grid and queries ----

Ref<PartBase> Contraption::GetPartAt(int32_t x, int32_t y)
{
    Ref<PartBase> part;
    // A key may be present with a null part; that counts as an empty cell, just like a missing
    // key.
    if (!grid->TryGetValue(CellKey(x, y), part) || !part)
        return nullptr;
    return part;
}

// A null part empties the cell. Otherwise the part gets the cell's coordinates and local position,
// and normally the grid entry too. The cell it came from is not cleared, so moving a part also
// takes a call with null for the old cell.
void Contraption::SetCell(int32_t x, int32_t y, Ref<PartBase> part)
{
    if (part)
    {
        part->gridX = x;
        part->gridY = y;
        // The last term is a very small shift that depends on the cell: a Step result of 1000
        // changes the depth by -0.01. Parts with equal depthOffset thus lie at different depths
        // wherever their Step results differ.
        const float depth = part->depthOffset - 0.1f + static_cast<float>(Step(x, Step(y, y))) / -100000.0f;
        part->get_transform()->set_localPosition(Vector3::get_right() * static_cast<float>(x) +
                                                 Vector3::get_up() * static_cast<float>(y) +
                                                 Vector3::get_forward() * depth);
        // A part with a holder is placed but not entered in the grid, so the cell keeps the entry
        // it had. Entering it would put the held part in place of the one found there.
        if (part->holder)
            return;
    }
    if (part)
        grid->set_Item(CellKey(x, y), part);
    else
        grid->Remove(CellKey(x, y));
}

// Adds to the list only. The grid entry and position come from SetCell, and nothing here stops a
// part from being added twice.
void Contraption::AddPart(Ref<PartBase> part) { parts->Add(std::move(part)); }

Ref<PartBase> Contraption::FindCorePart() { return FindPartOfKind(PartBase::kCoreKind); }

// Returns the first match in list order, or null when there is none. Null entries in the list are
// skipped.
Ref<PartBase> Contraption::FindPartOfKind(int32_t kind)
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->kind == kind)
            return part;
    return nullptr;
}

// Counts list entries, so a part that stands for several units, such as a balloon part with a
// balloonCount of 3, adds 1.
int32_t Contraption::CountPartsOfKind(int32_t kind)
{
    int32_t count = 0;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->kind == kind)
            ++count;
    return count;
}

bool Contraption::HasPartOfKind(int32_t kind) { return static_cast<bool>(FindPartOfKind(kind)); }

Ref<managed::String> Contraption::GetSummaryText()
{
    std::string text;
    // A part of kind 9 at cell (2, 3) with rotation 1 becomes "9,2,3,1;". A missing or empty list
    // gives an empty string.
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i))
            text += std::to_string(part->kind) + "," + std::to_string(part->gridX) + "," + std::to_string(part->gridY) + "," +
                    std::to_string(part->rotation) + ";";
    return managed::String::FromUtf8(text);
}

void Contraption::SetCameraTarget(Ref<PartBase> part) { cameraTarget = std::move(part); }

Ref<PartBase> Contraption::PlacePart(int32_t x, int32_t y, Ref<PartBase> part) { return PlacePartAt(x, y, part, true); }

bool Contraption::AnyHookAttached()
{
    // An entry can be present and false, so the values are tested rather than the number of
    // entries.
    for (const auto& entry : *hookStates)
        if (entry.Value)
            return true;
    return false;
}

// ---- layout ----

Ref<managed::String> Contraption::ComputeLayoutDigest()
{
    // The text follows list order, so the same layout with its parts added in another order gives
    // another digest. Cell, kind name and flip go in; rotation does not, so turning a part without
    // flipping it leaves the digest alone.
    std::string text;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part)
            continue;
        text += std::to_string(part->gridX) + kDigestSeparator + std::to_string(part->gridY) + kDigestSeparator +
                PartKindName(part->kind)->ToUtf8() + kDigestSeparator + (part->flipped ? "True" : "False");
    }
    // The digest is taken over the UTF-16 bytes of the text. Another encoding, or another spelling
    // of "True" and "False", would change the result for the same layout and break comparison with
    // digests kept from before.
    Ref<managed::ByteArray> bytes = managed::Encoding::get_Unicode()->GetBytes(managed::String::FromUtf8(text));
    // The field holds the digest of the last call and is not updated when parts change, so a
    // current value needs a new call.
    layoutDigest = managed::Convert::ToBase64String(SaveFileCipher::ComputeDigest(bytes));
    return layoutDigest;
}

void Contraption::SaveLayout()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // The slot key and the contraption's name both come from the director, so without one nothing
    // is written at all.
    if (!director)
        return;
    ProgressStore::SetInt(director->get_ContraptionSlotKey(), 1, 1);
    // The dataset is what gets stored, not the part list, so it has to match the parts before this
    // call.
    DocumentStore::SaveContraption(director->get_ContraptionName(), dataset);
    // Comes last so that it covers the slot mark set above.
    ProgressStore::SaveNow();
}

// ---- cloning ----

Ref<Contraption> Contraption::Clone()
{
    // Scripts on the copy can already run during Instantiate and switch objects on or off, so the
    // active states are copied over afterwards. The result is null when no game object comes back.
    Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(get_gameObject().Get()));
    if (!clone)
        return nullptr;
    CopyActiveStates(get_gameObject(), clone);
    return clone->GetComponent<Contraption>();
}

void Contraption::CopyActiveStates(Ref<GameObject> from, Ref<GameObject> to)
{
    if (!from || !to)
        return;
    // Uses the object's own state, not its state in the hierarchy. With a parent off and its child
    // on, the copy gets the same pair; the hierarchy state would turn the child off as well, and
    // it would stay hidden when the parent is shown again.
    to->SetActive(from->get_activeSelf());
    Ref<Transform> source = from->get_transform();
    Ref<Transform> target = to->get_transform();
    const int32_t count = source->get_childCount();
    // Children are paired by index, so both trees need the same child order. The double bound
    // leaves extra children on either side untouched.
    for (int32_t i = 0; i < count && i < target->get_childCount(); ++i)
        CopyActiveStates(source->GetChild(i)->get_gameObject(), target->GetChild(i)->get_gameObject());
}

// The contraption's own object hides and shows the whole tree under it; the objects of its parts keep
// their own states, so that a part that shows one of two shapes (a shape switch, a switch) comes back
// as it was rather than with both.
void Contraption::SetHierarchyActive(bool active) { get_gameObject()->SetActive(active); }
}  // namespace Game

namespace Game
{
// Only records the unit; no part is created and neither the list nor the grid changes. The dataset
// is made on demand, so the call also works on a contraption whose Awake has not run.
void Contraption::AppendDatasetUnit(int32_t x, int32_t y, int32_t kind, int32_t rotation, bool flipped)
{
    if (!dataset)
        dataset = managed::New<ContraptionDataset>();
    dataset->AddUnit(x, y, kind, rotation, flipped);
}
}  // namespace Game
