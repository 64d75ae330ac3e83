/*
 * Packs the state of one observed object into messages, picks the players that get them, and
 * applies arriving state to the local object. SendStateUpdate sorts the players into those due an
 * update and those due the initial state, and PackState writes a header and then the values.
 * UnpackState runs the same SerializeObserved in the reading direction, so the order of the
 * Serialize calls is the wire format. With delta compression the two ends stay in step through
 * records: the sender compares with m_SentRecord, the receiver fills in from m_ReceivedRecord. An
 * initial state has to come first to give both a base.
 */
#include "Runtime/Networking/NetworkView.h"

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Modules/IAnimationStateNetworkProvider.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/PlayerRecord.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace networkview_detail
{
// A change counts from the last recorded value, not from the last pass. With the animation
// tolerance of 0.01, a weight that rises by 0.004 a pass is held back at 0.004 and 0.008 and sent
// on the third pass, at 0.012.
constexpr float kPositionTolerance = 0.00001f;
constexpr float kRotationTolerance = 0.0001f;
constexpr float kAnimationTolerance = 0.01f;
// More states than this in one animation component is no state anyone sends.
constexpr int kMaxAnimationStates = 1024;

void RegisterNetworkViewRecord()
{
    // The base class has to be in the registry before the class that names it as its parent.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kNetworkViewClassID, kBehaviourClassID, "NetworkView", sizeof(NetworkView),
                          ProduceObject<NetworkView>, false);
}

// Works in both directions. A full record of a body is 52 bytes: position 12, rotation 16,
// velocity 12 and angular velocity 12. Without the physics module nothing is written or read, and
// PackState then reports no change.
void SerializeBody(Object& body, NetworkValueStream& values)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // The cast relies on SerializeObserved having checked the class first. The body is just handed
    // on to the physics module, which does the actual reading and setting.
    Rigidbody& rigidbody = reinterpret_cast<Rigidbody&>(body);
    RigidbodyState state;
    // Needed when reading too: it gives the fields a valid starting value, as a message that ends
    // early does not fill them all.
    physics->GetBodyState(rigidbody, state);
    values.Serialize(state.position, kPositionTolerance);
    values.Serialize(state.rotation, kRotationTolerance);
    values.Serialize(state.velocity, kPositionTolerance);
    values.Serialize(state.angularVelocity, kPositionTolerance);
    if (values.IsReading())
        physics->SetBodyState(rigidbody, state);
}

// Uses the local position, rotation and scale, so a parent's movement is not part of the state.
// The three are set together once they have been read.
void SerializeTransform(Transform& transform, NetworkValueStream& values)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    values.Serialize(position, kPositionTolerance);
    values.Serialize(rotation, kRotationTolerance);
    values.Serialize(scale, kPositionTolerance);
    if (values.IsReading())
        transform.SetLocalTRS(position, rotation, scale);
}

void SerializeAnimation(Object& animation, NetworkValueStream& values)
{
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    if (provider == nullptr)
        return;
    // The count is not sent. Both ends need the same number of states in the same order, or the
    // values land on the wrong states.
    const int count = provider->GetStateCount(animation);
    if (count <= 0 || count > kMaxAnimationStates)
        return;
    // Nine bytes of record per state: 1 for the enabled flag and 4 each for weight and time, so
    // three states take 27.
    std::vector<AnimationStateRecord> records(static_cast<size_t>(count));
    provider->ReadStates(animation, records.data(), count);
    for (AnimationStateRecord& record : records)
    {
        // The stream takes a bool by reference, so the flag goes through a local and is stored
        // back as 0 or 1.
        bool enabled = record.enabled != 0;
        values.Serialize(enabled);
        record.enabled = enabled ? 1 : 0;
        values.Serialize(record.weight, kAnimationTolerance);
        values.Serialize(record.time, kAnimationTolerance);
    }
    if (values.IsReading())
        provider->WriteStates(animation, records.data(), count);
}
}  // namespace networkview_detail

using namespace networkview_detail;

NetworkView::~NetworkView() = default;

void NetworkView::Reset()
{
    Behaviour::Reset();
    m_StateSynchronization = kSyncReliableDeltaCompressed;
    m_Group = 0;
}

// A stored mode outside 0 to 2 turns synchronization off instead of reaching the send code; a
// loaded 7 becomes 0.
void NetworkView::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    if (m_StateSynchronization < kSyncOff || m_StateSynchronization > kSyncUnreliable)
        m_StateSynchronization = kSyncOff;
}

// A view that has not been listed yet falls back to the global manager, which may not exist, so
// callers check for null.
NetworkManager* NetworkView::Manager() const
{
    return m_Manager != nullptr ? m_Manager : GetNetworkManagerPtr();
}

void NetworkView::AddToManager()
{
    GetOrCreateNetworkManager().AddView(*this);
}

// May be called again or on a view that was never added: the flag makes that a no-op. Clearing
// m_Manager sends later Manager() calls back to the global one.
void NetworkView::RemoveFromManager()
{
    if (!m_InManager)
        return;
    if (m_Manager != nullptr)
        m_Manager->RemoveView(*this);
    m_InManager = false;
    m_Manager = nullptr;
}

// One body serves writing, reading, reference remapping and the type tree, so the order and names
// here define the stored layout in all four. Group, owner, scope and records are not stored.
template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    // The reference travels as an instance ID in a local, so that a transfer that reads or remaps
    // can replace it before it is stored back.
    int32_t observed = m_Observed.GetInstanceID();
    transfer.TransferPPtr(observed, "m_Observed", "PPtr<Component>");
    m_Observed.SetInstanceID(observed);
    // Views placed in a level carry scene identifiers.
    int32_t id = static_cast<int32_t>(m_ViewID.id);
    transfer.Transfer(id, "m_ViewID");
    // Writing leaves id as it was, so the identifier keeps its prefix and kind. When a read brings
    // a different number, 12 becomes scene identifier 12 with prefix 0, and 0 becomes the zero
    // identifier.
    if (static_cast<uint32_t>(id) != m_ViewID.id)
        m_ViewID = id != 0 ? NetworkViewID::Scene(0, static_cast<uint32_t>(id)) : NetworkViewID();
}

void NetworkView::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void NetworkView::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void NetworkView::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void NetworkView::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NetworkView", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

// ---- Identity and settings ----

void NetworkView::AssignViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = Manager();
    const int level = manager != nullptr ? manager->GetDebugLevel() : 0;
    NetworkLog(level, kNetLogTrace, GetInstanceID(), "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
               m_ViewID.ToString().c_str(), viewID.ToString().c_str());
    // Starts from an unknown owner, which stays when there is no manager or when a client is given
    // another peer's identifier. A server can look up which player the identifier was allocated
    // to.
    m_OwnerAddress = NoOwner();
    if (manager != nullptr)
    {
        if (manager->IsOwnViewID(viewID))
            m_OwnerAddress = manager->GetOwnAddress();
        else if (manager->IsServer())
            m_OwnerAddress = manager->PlayerAddress(manager->GetViewIDAllocator().FindOwner(viewID));
        // Slots added here start in scope, while slots already present keep their setting.
        m_Scope.resize(static_cast<size_t>(manager->GetScopeSlotCount()), true);
    }
    // Stored last, as the log call above still prints the old identifier.
    m_ViewID = viewID;
}

void NetworkView::SetStateSynchronization(int mode)
{
    // An unknown mode leaves the current one in place, unlike a bad loaded mode, which becomes
    // off.
    if (mode < kSyncOff || mode > kSyncUnreliable)
        return;
    m_StateSynchronization = mode;
    // The new mode is stored before the manager is told, so the manager sees it when it updates
    // its lists.
    if (m_InManager)
        if (NetworkManager* manager = Manager())
            manager->UpdateViewSyncList(*this);
}

void NetworkView::SetObserved(Object* observed)
{
    m_Observed = PPtr<Object>(observed);
}

// ---- Scope and initial state ----

void NetworkView::SetScopeSlot(int slot, bool inScope)
{
    if (slot < 0)
        return;
    NetworkManager* manager = Manager();
    const int level = manager != nullptr ? manager->GetDebugLevel() : 0;
    // Taken before the resize, since the log text depends on whether the slot was already there.
    const bool within = static_cast<size_t>(slot) < m_Scope.size();
    if (!within)
        m_Scope.resize(static_cast<size_t>(slot) + 1, false);
    m_Scope[static_cast<size_t>(slot)] = inScope;
    NetworkLog(level, kNetLogInfo, GetInstanceID(),
               within ? "Scope index %d is now %s scope for %s" : "New scope index %d is now %s scope for %s", slot,
               inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

// A query that can change the view: a slot not seen before is added as in scope. With two entries,
// asking for slot 2 grows the set to three and returns true. A negative slot is out of scope, so a
// player without a slot gets no state.
bool NetworkView::CheckScopeSlot(int slot)
{
    if (slot < 0)
        return false;
    if (static_cast<size_t>(slot) < m_Scope.size())
        return m_Scope[static_cast<size_t>(slot)];
    SetScopeSlot(slot, true);
    return true;
}

void NetworkView::SetInitialStateSent(int slot, bool sent)
{
    if (slot < 0)
        return;
    if (static_cast<size_t>(slot) >= m_InitialStateSent.size())
    {
        // A slot beyond the set already reads as not sent, so clearing it needs no storage.
        if (!sent)
            return;
        m_InitialStateSent.resize(static_cast<size_t>(slot) + 1, false);
    }
    m_InitialStateSent[static_cast<size_t>(slot)] = sent;
    NetworkManager* manager = Manager();
    NetworkLog(manager != nullptr ? manager->GetDebugLevel() : 0, kNetLogInfo, GetInstanceID(),
               "Initial state being sent to index %d", slot);
}

// An unknown slot reads as false, which makes SendStateUpdate give that player the initial state
// first.
bool NetworkView::GetInitialStateSent(int slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < m_InitialStateSent.size() &&
           m_InitialStateSent[static_cast<size_t>(slot)];
}

void NetworkView::ResetNetworkState()
{
    // Swapping with an empty vector also frees the storage, which clear() need not do. Afterwards
    // each slot reads as not sent, so the next pass starts its player with an initial state again.
    std::vector<bool>().swap(m_InitialStateSent);
    m_OwnerAddress = NoOwner();
}

// ---- State ----

bool NetworkView::SerializeObserved(NetworkValueStream& values, bool& observedExists)
{
    Object* observed = m_Observed;
    observedExists = observed != nullptr;
    if (observed == nullptr)
        return false;
    // The checks accept derived classes. Body and animation stay plain Objects because their
    // module interfaces do the work, while a Transform is used directly.
    if (observed->IsDerivedFrom(kRigidbodyClassID))
        SerializeBody(*observed, values);
    else if (observed->IsDerivedFrom(kTransformClassID))
        SerializeTransform(*static_cast<Transform*>(observed), values);
    else if (observed->IsDerivedFrom(kAnimationClassID))
        SerializeAnimation(*observed, values);
    else if (!observed->IsDerivedFrom(kMonoBehaviourClassID))
        return false;
    // A script packs its own state; without the script classes nothing is written or read.
    return true;
}

// Leaves a complete message in the stream: an optional relay prefix, the timestamp identifier and
// time, the message identifier, the view ID, then the values. False means there is nothing worth
// sending: no manager, no usable observed object, or no value beyond its tolerance.
bool NetworkView::PackState(peer::BitStream& stream, std::vector<uint8_t>* record,
                            const std::vector<uint8_t>* reference, uint8_t identifier)
{
    NetworkManager* manager = Manager();
    if (manager == nullptr)
        return false;
    // The caller passes the manager's shared stream, which may still hold an earlier message.
    stream.Reset();
    // A client behind the proxy marks its state for the proxy to pass on.
    if (manager->IsUsingProxy() && manager->IsClient())
        stream.WriteUInt8(kRelayedStatePrefix);
    stream.WriteUInt8(peer::kIdTimestamp);
    stream.WriteUInt64(manager->GetPeer().GetTime());
    stream.WriteUInt8(identifier);
    m_ViewID.Write(stream);
    NetworkValueStream values(stream, record, reference, false);
    bool exists = false;
    if (!SerializeObserved(values, exists))
    {
        // A missing object is passed over quietly; an object of an unsupported class is logged,
        // since the view's setup has to change.
        if (exists)
            NetworkLog(manager->GetDebugLevel(), kNetLogGatedError, GetInstanceID(),
                       "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                       m_Observed->GetClassName());
        return false;
    }
    return values.HasChanged();
}

// Needs a manager, which SendStateUpdate has checked. A failed send is logged and the loop goes on
// to the remaining players.
void NetworkView::SendToRecipients(const peer::BitStream& state, const std::vector<const PlayerRecord*>& recipients,
                                   bool reliable, const char* error)
{
    NetworkManager& manager = *Manager();
    for (const PlayerRecord* player : recipients)
        if (!manager.SendToPlayer(state, *player, reliable))
            NetworkLog(manager.GetDebugLevel(), kNetLogGatedError, GetInstanceID(), "%s", error);
}

// With broadcast set, address is the one player left out; without it, the one player served.
// SendStateToAll passes the owner with broadcast set, so the owner does not get its own state
// back.
void NetworkView::SendStateUpdate(const peer::SystemAddress& address, bool broadcast)
{
    NetworkManager* manager = Manager();
    if (manager == nullptr || m_StateSynchronization == kSyncOff)
        return;
    // The manager's buffers are reused pass after pass; sends change no player.
    std::vector<const PlayerRecord*>& updates = manager->m_UpdateRecipients;
    std::vector<const PlayerRecord*>& initials = manager->m_InitialRecipients;
    updates.clear();
    initials.clear();
    // One bit per group: group 5 gives 0x20, which must be set in the player's sendGroups. The
    // mask keeps the shift within 0 to 31.
    const uint32_t groupBit = 1u << (m_Group & 31);
    for (const PlayerRecord& player : manager->GetPlayers())
    {
        if (player.disconnecting)
            continue;
        // On a client neither the address nor the send groups filter; scope still does.
        if (!manager->IsClient())
        {
            const bool addressed = broadcast ? player.address != address : player.address == address;
            if (!addressed || (player.sendGroups & groupBit) == 0)
                continue;
        }
        if (!CheckScopeSlot(player.scopeSlot))
            continue;
        // The two lists need different messages, but within a list all players share one: the
        // state is packed once per list, against one record kept for the view and not per player.
        if (GetInitialStateSent(player.scopeSlot))
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            SetInitialStateSent(player.scopeSlot, true);
        }
    }
    const bool compressed = m_StateSynchronization == kSyncReliableDeltaCompressed;
    const bool trace = NetworkLogShows(manager->GetDebugLevel(), kNetLogTrace);
    const char* broadcastText = broadcast ? "on" : "off";
    peer::BitStream& stream = manager->m_StateStream;
    // Updates go before initial states because the second part replaces m_SentRecord. In the other
    // order the update would be compared with values recorded a moment ago, find no change, and
    // the players already running would miss it.
    if (!updates.empty())
    {
        m_SpareRecord.clear();
        // An empty record is no reference: the values travel without flags, as in an initial state.
        const bool changed =
            compressed ? PackState(stream, &m_SpareRecord, m_SentRecord.empty() ? nullptr : &m_SentRecord,
                                   kStateUpdateMessage)
                       : PackState(stream, nullptr, nullptr, kStateUpdateMessage);
        // Without a change nothing is sent and the old record stays the reference.
        if (changed)
        {
            // Deltas have to go reliably, as each builds on the one before. In unreliable mode a
            // message carries full values, so the next one makes up for a lost one.
            SendToRecipients(stream, updates, compressed, "Failed to send state update");
            if (trace)
                NetworkLog(manager->GetDebugLevel(), kNetLogTrace, GetInstanceID(),
                           "Sending generic state update, broadcast %s, view ID '%s'\n", broadcastText,
                           m_ViewID.ToString().c_str());
            if (compressed)
                m_SentRecord.swap(m_SpareRecord);
        }
    }
    if (!initials.empty())
    {
        // After the update part this may hold values that were not sent or the previous record.
        m_SpareRecord.clear();
        // The result is not checked: the initial state goes out even if it holds no values,
        // because its arrival is what lets the receiver accept later deltas.
        PackState(stream, compressed ? &m_SpareRecord : nullptr, nullptr, kInitialStateMessage);
        // Reliable in both modes, since the player is already marked as having it and will not be
        // sent it again.
        SendToRecipients(stream, initials, true, "Failed to send initial update");
        if (trace)
            NetworkLog(manager->GetDebugLevel(), kNetLogTrace, GetInstanceID(),
                       "Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcastText,
                       m_ViewID.ToString().c_str());
        // Later deltas, for old and new players alike, are taken against these values.
        if (compressed)
            m_SentRecord.swap(m_SpareRecord);
    }
}

// Expects the stream to stand just behind the view ID, at the first value.
void NetworkView::UnpackState(peer::BitStream& stream, const NetworkMessageInfo& info, uint8_t identifier)
{
    (void)info;
    NetworkManager* manager = Manager();
    const int level = manager != nullptr ? manager->GetDebugLevel() : 0;
    // The message does not say whether its values carry flag bits. Both ends must use the same
    // mode, or the bits are read wrongly.
    const bool compressed = m_StateSynchronization == kSyncReliableDeltaCompressed;
    if (identifier == kInitialStateMessage)
    {
        m_InitialStateReceived = true;
        // An empty record means no reference below, which matches the sender: an initial state is
        // packed without flags.
        m_ReceivedRecord.clear();
    }
    else if (compressed && !m_InitialStateReceived)
    {
        // A delta means nothing without its base. An unreliable update stands on its own, so it is
        // accepted without an initial state.
        NetworkLog(level, kNetLogGatedError, GetInstanceID(),
                   "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
                   m_ViewID.ToString().c_str());
        return;
    }
    // The new record is built apart, because the old one is still being read as the reference.
    std::vector<uint8_t> record;
    record.reserve(m_ReceivedRecord.size());
    const std::vector<uint8_t>* reference = compressed && !m_ReceivedRecord.empty() ? &m_ReceivedRecord : nullptr;
    NetworkValueStream values(stream, compressed ? &record : nullptr, reference, true);
    bool exists = false;
    if (!SerializeObserved(values, exists))
    {
        if (exists)
            NetworkLog(level, kNetLogError, GetInstanceID(),
                       "Network View synchronization error. Received packet but the observed class is not supported as "
                       "a synchronization type");
        else
            NetworkLog(level, kNetLogPlain, GetInstanceID(),
                       "Receiving state for an object whose network view exists but the observed object no longer "
                       "exists");
    }
    if (NetworkLogShows(level, kNetLogTrace))
        NetworkLog(level, kNetLogTrace, GetInstanceID(), "Received state update for view ID %s\n",
                   m_ViewID.ToString().c_str());
    // The values now standing become the base for the next delta. In unreliable mode nothing was
    // recorded, so this leaves the record empty.
    m_ReceivedRecord.swap(record);
}

void RegisterNetworkViewClass()
{
    RegisterClassCallbacks(kNetworkViewClassID, RegisterNetworkViewRecord, nullptr, nullptr, nullptr);
}
