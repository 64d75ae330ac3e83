#pragma once
// Contraption: the player's machine, on the root object of its parts. It owns the parts, the integer
// grid they stand on (cell key x + 1000 y), the joints between neighbours, the connected groups that
// move as one body, and the counters and button groups the HUD reads.
//
// Its work is split by concern over several files: Contraption.cpp (grid, per-frame work, queries),
// ContraptionEditing.cpp (the build screen's edits and validity), ContraptionRun.cpp (run
// preparation and joints), ContraptionConnectivity.cpp (groups, power, reach) and
// ContraptionControls.cpp (counters, button groups and presses).
#include <utility>
#include <vector>

#include "Game/Contraption/ContraptionTypes.h"
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Math/Rect.h"

namespace Game
{
class PartBase;
class RopePart;

class Contraption : public BaseBehaviour
{
    MANAGED_CLASS(Contraption, BaseBehaviour)
public:
    using PartList = managed::List<managed::Ref<PartBase>>;
    using CountTable = managed::Dictionary<int32_t, managed::Ref<managed::Array<int32_t>>>;
    using PartSelector = managed::Delegate<bool(managed::Ref<PartBase>)>;

    static constexpr const char* kCameraTag = "MainCamera";
    static constexpr const char* kDigestSeparator = "|";
    static constexpr int32_t kButtonSlots = 8;
    // Parts one connectivity step assigns to a group at most.
    static constexpr int32_t kPartsPerScanStep = 6;
    static constexpr int32_t kUpdateConnectivityStepLimit = 101;
    static constexpr const char* kAttachmentPrefabPath = "Contraption/CoreAttachment";
    // The core part's child that carries the attachment.
    static constexpr const char* kAttachmentMountName = "AttachmentMount";
    static constexpr const char* kBoostAchievement = "PowerBoost";
    static constexpr const char* kEdgeDecorationAchievement = "EdgeDecoration";

    managed::Ref<PartList> parts;
    managed::Ref<managed::Dictionary<int32_t, managed::Ref<PartBase>>> grid;
    managed::Ref<managed::Dictionary<managed::Ref<ZelvoEngine::Rigidbody>, ZelvoEngine::Vector3>> savedVelocities;
    managed::Ref<ZelvoEngine::Camera> sceneCamera;
    managed::Ref<ContraptionDataset> dataset;
    managed::Ref<managed::List<managed::Ref<PartJoint>>> joints;
    managed::Ref<managed::List<managed::Ref<RopePart>>> ropes;
    bool isRunning = false;
    int32_t liveCountedParts = 0;
    float powerMultiplier = 1.0f;
    float totalLoad = 0;
    float stillTime = 0;
    managed::Ref<managed::List<managed::Ref<PartGroup>>> groups;
    managed::Ref<managed::List<int32_t>> coreReachableGroups;
    managed::Ref<CountTable> controlCounts;
    managed::Ref<CountTable> poweredCounts;
    managed::Ref<CountTable> unpoweredCounts;
    int32_t ignoredTouchLayer = 0;
    bool hasBrokenJoint = false;
    managed::Ref<managed::List<managed::Ref<ButtonGroup>>> buttonGroups;
    int32_t fixedPartCount = 0;
    managed::Ref<ConnectivityScan> connectivityScan;
    managed::Ref<GroupSearch> groupSearch;
    bool coreMagnetOn = false;
    bool coreAttachmentOn = false;
    managed::Ref<ZelvoEngine::GameObject> attachmentPrefab;
    managed::Ref<ZelvoEngine::GameObject> coreAttachment;
    bool groundContactFlag = false;
    managed::Ref<managed::Dictionary<int32_t, bool>> hookStates;
    int32_t swingCount = 0;
    managed::Ref<managed::String> layoutDigest;
    managed::Ref<PartBase> cameraTarget;
    managed::Ref<PartBase> corePart;
    bool validityCache = false;
    bool validityDirty = true;
    // Groups whose power refresh is under way: a refresh asked again from inside it does nothing.
    managed::Ref<managed::HashSet<int32_t>> refreshingGroups;
    // The power-ups applied to this contraption: B, C and D switched on, and C's amount (0: it acts
    // on nothing).
    bool powerUpBOn = false;
    bool powerUpCOn = false;
    int32_t powerUpCAmount = 0;
    bool powerUpDOn = false;
    // Set from creation until the contraption is prepared for a run.
    bool secondFlag = true;
    // Set to 1 by the part legend's debug finish button; the showcase reads it as done.
    uint8_t finishFlag = 0;

    void Construct();
    void Awake();
    void Update();

    // ---- grid and queries ----
    managed::Ref<PartList> get_PartList() const { return parts; }
    // In wrapping int arithmetic, as stored layouts far outside the build area need: such cells
    // may share keys, and nothing overflows.
    static int32_t CellKey(int32_t x, int32_t y) { return Step(x, static_cast<int32_t>(1000u * static_cast<uint32_t>(y))); }
    static int32_t Step(int32_t value, int32_t delta)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
    }
    managed::Ref<PartBase> GetPartAt(int32_t x, int32_t y);
    void SetCell(int32_t x, int32_t y, managed::Ref<PartBase> part);
    void AddPart(managed::Ref<PartBase> part);
    managed::Ref<PartBase> FindCorePart();
    managed::Ref<PartBase> FindPartOfKind(int32_t kind);
    bool HasPartOfKind(int32_t kind);
    int32_t CountPartsOfKind(int32_t kind);
    // The parts in list order as text, "kind,x,y,rotation;" each (what the analytics send of it).
    managed::Ref<managed::String> GetSummaryText();
    void AddFixedPart() { fixedPartCount += 1; }
    int32_t GetPlayerPartCount() const { return parts->get_Count() - fixedPartCount; }
    bool IsRunning() const { return isRunning; }
    bool get_HasBrokenJoint() const { return hasBrokenJoint; }
    void MarkJointBroken() { hasBrokenJoint = true; }
    bool HasLiveCountedParts() const { return liveCountedParts > 0; }
    float get_TotalLoad() const { return totalLoad; }
    bool IsAtRest() const { return stillTime > 0.5f; }
    bool IsDone() const { return finishFlag > 0; }
    void SetCameraTarget(managed::Ref<PartBase> part);
    void SetHookState(bool value, int32_t key) { hookStates->set_Item(key, value); }
    bool AnyHookAttached();
    bool get_GroundContactFlag() const { return groundContactFlag; }
    void set_GroundContactFlag(bool value) { groundContactFlag = value; }
    int32_t get_SwingCount() const { return swingCount; }
    void set_SwingCount(int32_t value) { swingCount = value; }
    bool IsPowerBoosted() const { return powerMultiplier > 1.0f; }
    bool get_PowerUpBOn() const { return powerUpBOn; }
    void set_PowerUpBOn(bool value) { powerUpBOn = value; }
    int32_t get_PowerUpCAmount() const { return powerUpCAmount; }
    void set_PowerUpCAmount(int32_t value) { powerUpCAmount = value; }
    bool get_PowerUpCOn() const { return powerUpCOn; }
    void set_PowerUpCOn(bool value) { powerUpCOn = value; }
    void ClearPowerUpC()
    {
        powerUpCOn = false;
        powerUpCAmount = 0;
    }
    bool get_PowerUpDOn() const { return powerUpDOn; }
    bool get_SecondFlag() const { return secondFlag; }
    void set_PowerUpDOn(bool value) { powerUpDOn = value; }

    // ---- layout ----
    // SHA-1 over the parts' cells, kinds and flips (not their rotations), as Base64.
    managed::Ref<managed::String> ComputeLayoutDigest();
    // Marks the current level's layout saved, writes the dataset and saves the progress store.
    void SaveLayout();

    // ---- core extras, power boost and edge decoration ----
    // The magnet on every core part (kind 10), added or removed.
    void SetCoreMagnet(bool on);
    void SetCoreAttachment(bool on);
    bool get_CoreAttachmentOn() const { return coreAttachmentOn; }
    // Makes or removes the attachment as coreAttachmentOn says.
    void RefreshCoreAttachment();
    // Raises every part's power by the game data's boost multiplier and marks the powered parts.
    void ApplyPowerBoost();
    void ResetPowerBoost();
    // The boost effect as a child of the object, once.
    static void AttachBoostEffect(managed::Ref<ZelvoEngine::GameObject> object);
    void LoadAttachmentPrefab();
    bool HasEdgeDecoration();
    void AddEdgeDecoration();
    // Lets the edge decoration, when present, place its pieces for the current layout.
    void RebuildEdgeDecoration();

    // ---- cloning ----
    managed::Ref<Contraption> Clone();
    void SetHierarchyActive(bool active);
    static void CopyActiveStates(managed::Ref<ZelvoEngine::GameObject> from, managed::Ref<ZelvoEngine::GameObject> to);

    // ---- editing ----
    managed::Ref<PartBase> PlacePartAt(int32_t x, int32_t y, managed::Ref<PartBase> part, bool refresh);
    managed::Ref<PartBase> PlacePart(int32_t x, int32_t y, managed::Ref<PartBase> part);
    managed::Ref<PartBase> TakePartAt(int32_t x, int32_t y);
    managed::Ref<PartBase> RemovePartAt(int32_t x, int32_t y);
    bool RemovePart(managed::Ref<PartBase> part);
    void ClearPlayerParts();
    bool CanPlaceAt(int32_t x, int32_t y, managed::Ref<PartBase> part);
    void AutoAlign(managed::Ref<PartBase> part);
    bool TurnPart(managed::Ref<PartBase> part);
    bool HasConnectableSide(managed::Ref<PartBase> part, int32_t mask);
    bool IsSupportAt(int32_t x, int32_t y);
    bool AcceptsAt(int32_t x, int32_t y, int32_t direction);
    bool IsPartAt(int32_t x, int32_t y, int32_t kind, int32_t rotation);
    managed::Ref<PartList> GetNeighbourParts(int32_t x, int32_t y);
    void MarkLayoutChanged(int32_t x, int32_t y);
    void RefreshNeighbours(int32_t x, int32_t y);
    void CheckAllOrientations();
    void ShiftParts(int32_t dx, int32_t dy);
    bool CanShiftParts(int32_t dx, int32_t dy);
    bool IsValid();

    // ---- run preparation and joints ----
    void PrepareForRun();
    static bool CanConnect(managed::Ref<PartBase> a, managed::Ref<PartBase> b, int32_t direction);
    bool CanConnectToward(managed::Ref<PartBase> part, int32_t direction);
    managed::Ref<PartBase> GetNeighbour(managed::Ref<PartBase> part, int32_t direction);
    void JoinRigidly(managed::Ref<PartBase> a, managed::Ref<PartBase> b);
    void JoinWithPartJoint(managed::Ref<PartBase> a, managed::Ref<PartBase> b);
    void AddPartJoint(managed::Ref<PartBase> a, managed::Ref<PartBase> b, managed::Ref<ZelvoEngine::Joint> joint);
    managed::Ref<PartList> GetJoinedParts(managed::Ref<PartBase> part);
    bool IsJoined(managed::Ref<PartBase> part);
    int32_t CollectJoints(managed::Ref<PartBase> part, managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Joint>>> found);
    void MakeJointsUnbreakable();
    void DestroyAllJoints();
    void DestroyAllParts();
    void FreezeMotion();
    void ResumeMotion();
    // The routine a part whose joint broke runs as a coroutine.
    managed::IEnumerator CleanUpBrokenJoints();
    static float GetBreakForce(int32_t strengthClass);

    // ---- groups, power and reach ----
    void StartConnectivityScan();
    void ConnectivityStep(managed::Ref<ConnectivityScan> scan);
    void RunConnectivityScan();
    void UpdateConnectivity();
    void NotifyGroupsChanged();
    float GetPowerFactor(managed::Ref<PartBase> part);
    bool GroupHasPoweredPart(int32_t group);
    bool GroupHasControlPart(managed::Ref<PartBase> part);
    managed::Ref<PartBase> GetGroupControlPart(managed::Ref<PartBase> part);
    int32_t GetGroupPartCount(int32_t group);
    void RecordGroundContact(managed::Ref<PartBase> part);
    float GetGroupGroundContactTime(int32_t group);
    void ComputeCoreReach();
    bool IsGroupReachable(managed::Ref<PartBase> from, managed::Ref<PartBase> to);
    bool IsConnectedToCore(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider);
    bool AreConnected(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider,
                      managed::Ref<PartBase> target);
    ZelvoEngine::Rect GetViewBounds();
    static ZelvoEngine::Rect ExpandRect(ZelvoEngine::Rect rect, float minX, float minY, float maxX, float maxY);

    // ---- controls ----
    void AddControlCount(int32_t kind, int32_t index, int32_t amount);
    void RecountParts();
    bool HasCountedPart(int32_t kind, int32_t index);
    int32_t CountPoweredKinds();
    void BuildButtonGroups();
    managed::Ref<managed::List<managed::Ref<ButtonGroup>>> GetButtonGroups() const { return buttonGroups; }
    void PressButton(int32_t category, int32_t index);
    void ToggleEngines();
    void ActivateFarthest(int32_t kind);
    void ActivateMatching(managed::Ref<PartSelector> selector);
    void SwitchOffPowered();
    // Ends a run: every part still working, or with power left, is switched off.
    void StopRun();
    int32_t ToggleGroupEngines(int32_t group);
    void RefreshGroupPower(int32_t group);
    void SetGroupPowerSources(int32_t group, bool on);
    bool GroupHasRunningPoweredPart(int32_t group);
    bool IsButtonOn(int32_t kind, int32_t index);
    bool AnyLoadedPartOn();
    bool AllActivatableLoadedPartsOn();
    // 2 and 3 count as 1, 11 and 12 as 9, 25 and 26 as 16.
    static int32_t ButtonCategoryOfKind(int32_t kind);

private:
    void AppendDatasetUnit(int32_t x, int32_t y, int32_t kind, int32_t rotation, bool flipped);
    void JoinNeighbour(const managed::Ref<PartBase>& w, const managed::Ref<PartBase>& n, bool right);
    void PrepareRope(const managed::Ref<PartBase>& w);
    void PrepareStrut(const managed::Ref<PartBase>& w);
    void PrepareWidePart(const managed::Ref<PartBase>& w);
    void EnqueueJoinedParts(const managed::Ref<ConnectivityScan>& scan, const managed::Ref<PartBase>& part);
    void EnqueueRopeNeighbours(int32_t group);
    void FinishScan();
    bool InBuildArea(int32_t x, int32_t y);
    bool AutoAlignOnce(const managed::Ref<PartBase>& part);
    static void AddToTable(const managed::Ref<CountTable>& table, int32_t kind, int32_t index, int32_t amount);
    void CollectBodies(managed::List<managed::Ref<ZelvoEngine::Rigidbody>>& bodies);
    void TouchParts();
    // GetBreakForce, from the table taken when the run's preparation began while it lasts.
    float JointBreakForce(int32_t strengthClass) const;

    // The turns (part, rotation) AutoAlign made in the current chain of orientation checks, so that
    // a chain that would turn a part without end stops; empty between chains.
    std::vector<std::pair<const PartBase*, int32_t>> m_AutoAlignTurns;
    // The break forces of the strength classes 0-4 during PrepareForRun, read from the game data
    // once rather than for every joint.
    bool m_Preparing = false;
    float m_PreparedBreakForces[5] = {};
};
}  // namespace Game
