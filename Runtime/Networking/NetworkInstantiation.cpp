// Network instantiation: a prefab cloned on every peer from its asset GUID, its network views
// numbered with the identifiers the call carries.
#include <cmath>

#include "Platform/Peer/Peer.h"
#include "Platform/Peer/RpcParameters.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkScriptCalls.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/TempRemapTable.h"
#include "Runtime/Objects/Transform.h"

namespace networkinstantiation_detail
{
// A component index of 255 means that the whole game object is cloned, so no component at that
// position can be named.
constexpr uint8_t kWholePrefab = 255;
constexpr int kInstantiateMode = 6;
// Each identifier takes 16 bits at least.
constexpr uint32_t kMinimumViewIDBits = 16;

// The content of one call in the order it is sent. The group stays first because
// HandleNetworkInstantiate reads it alone, before the rest is decoded.
struct InstantiateCall
{
    int32_t group = 0;
    GUID asset;
    uint8_t componentIndex = kWholePrefab;
    Vector3f position;
    Quaternionf rotation;
    // One identifier for each network view, in the order AssignViewIDsInHierarchy visits them.
    std::vector<NetworkViewID> viewIDs;
};

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// False for a call that is short, has a count the remaining bits cannot hold, or values that are
// not numbers.
bool ReadCall(peer::BitStream& stream, InstantiateCall& call)
{
    NetworkValueStream values(stream, true);
    values.Serialize(call.group);
    // The GUID's words pass through the stream as signed values; the cast back keeps their bits,
    // so WriteCall and this loop agree.
    for (uint32_t& word : call.asset.data)
    {
        int32_t value = 0;
        values.Serialize(value);
        word = static_cast<uint32_t>(value);
    }
    values.Serialize(call.componentIndex);
    values.Serialize(call.position);
    values.Serialize(call.rotation);
    int32_t count = 0;
    values.Serialize(count);
    // The count is checked before the resize, so a bogus count cannot cause a huge allocation.
    // With 100 bits left, 6 identifiers are accepted (96 bits) and 7 are refused (112). The
    // product is taken in 64 bits because a large count times 16 overflows 32.
    if (!values.IsOk() || count < 0 ||
        static_cast<uint64_t>(count) * kMinimumViewIDBits > stream.GetNumberOfUnreadBits())
        return false;
    call.viewIDs.resize(static_cast<size_t>(count));
    for (NetworkViewID& viewID : call.viewIDs)
        values.Serialize(viewID);
    // The stream is tested again because an identifier may take more than the minimum, so the bits
    // can still run out inside the loop.
    return values.IsOk() && IsFinite(call.position) && std::isfinite(call.rotation.x) &&
           std::isfinite(call.rotation.y) && std::isfinite(call.rotation.z) && std::isfinite(call.rotation.w);
}

// Must write the same fields in the same order and widths as ReadCall reads them; a change to one
// needs the same change in the other.
void WriteCall(peer::BitStream& stream, InstantiateCall& call)
{
    NetworkValueStream values(stream, false);
    values.Serialize(call.group);
    for (uint32_t& word : call.asset.data)
    {
        int32_t value = static_cast<int32_t>(word);
        values.Serialize(value);
    }
    values.Serialize(call.componentIndex);
    values.Serialize(call.position);
    values.Serialize(call.rotation);
    int32_t count = static_cast<int32_t>(call.viewIDs.size());
    values.Serialize(count);
    for (NetworkViewID& viewID : call.viewIDs)
        values.Serialize(viewID);
}
}  // namespace networkinstantiation_detail

using namespace networkinstantiation_detail;

// Visits an object's own components first, then its children in order, and returns how many
// network views it met. The position next is shared by reference through the recursion. With
// identifiers a, b, c, a root holding two views takes a and b, and its child's view takes c. Peers
// with the same prefab therefore pair the same identifier with the same view. With assign false it
// only counts.
int NetworkManager::AssignViewIDsInHierarchy(Transform& transform, const std::vector<NetworkViewID>& viewIDs,
                                             size_t& next, bool assign)
{
    int views = 0;
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject != nullptr)
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(i);
            if (component == nullptr || !component->IsDerivedFrom(kNetworkViewClassID))
                continue;
            ++views;
            // A view beyond the last identifier is still counted but gets none: three views and
            // two identifiers return 3, which lets the caller notice the mismatch.
            if (assign && next < viewIDs.size())
                static_cast<NetworkView*>(component)->AssignViewID(viewIDs[next++]);
        }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            views += AssignViewIDsInHierarchy(*child, viewIDs, next, assign);
    return views;
}

// Builds the clone both for calls from other peers and for this peer's own, so the two cannot
// differ. Returns null if the parameters are malformed, the prefab is unknown or the cloning
// fails. The read position must be at the start of the call.
Object* NetworkManager::InstantiateFromMessage(peer::BitStream& parameters, const peer::SystemAddress& sender,
                                               uint64_t timestamp)
{
    InstantiateCall call;
    if (!ReadCall(parameters, call))
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Network.Instantiate received malformed parameters.");
        return nullptr;
    }
    const auto found = m_AssetToPrefab.find(call.asset);
    if (found == m_AssetToPrefab.end())
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                   "Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                   "project");
        return nullptr;
    }
    // An entry can be in the map while its reference leads to no object, so this is tested apart
    // from the lookup.
    GameObject* prefab = found->second;
    if (prefab == nullptr)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (call.componentIndex != kWholePrefab)
    {
        // The index comes from the sender, so it is compared with this peer's prefab before it is
        // used.
        if (call.componentIndex >= prefab->GetComponentCount())
        {
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentPtrAtIndex(call.componentIndex);
        if (source == nullptr)
            return nullptr;
    }
    // Filled while cloning and needed again by AwakeClones, so it has to live until the views are
    // set up.
    TempRemapTable table;
    Object* clone = CloneAndPlace(*source, call.position, call.rotation, table);
    if (clone == nullptr)
        return nullptr;
    // The clone is a component when the call named one; the steps below work on the game object
    // that holds it.
    GameObject* gameObject = clone->IsDerivedFrom(kGameObjectClassID) ? static_cast<GameObject*>(clone)
                                                                      : static_cast<Component*>(clone)->GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? GetTransformOf(*gameObject) : nullptr;
    if (transform != nullptr)
    {
        size_t next = 0;
        const int views = AssignViewIDsInHierarchy(*transform, call.viewIDs, next, true);
        // A mismatch is reported but the clone is kept: surplus identifiers are ignored, and views
        // left over receive none from this call.
        if (views != static_cast<int>(call.viewIDs.size()))
            NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                       "Network.Instantiate received non-matching number of view id's as contained in prefab");
        // The clone's views are in the call's group.
        std::vector<Component*> cloneViews;
        CollectComponentsOfExactClassInHierarchy(*gameObject, kNetworkViewClassID, cloneViews);
        for (Component* view : cloneViews)
            static_cast<NetworkView*>(view)->SetGroup(call.group);
    }
    // Waking comes after the identifiers and the group are set, so code that runs on waking
    // already finds the views numbered.
    AwakeClones(table);
    if (gameObject != nullptr)
    {
        NetworkMessageInfo info;
        // The time is given in milliseconds and handed to scripts in seconds: 2500 becomes 2.5.
        info.timestamp = static_cast<double>(timestamp) / 1000.0;
        // This peer's own index is taken from its field rather than looked up among the players; a
        // sender not in the list gives -1.
        info.sender = sender == GetOwnAddress() ? m_OwnPlayerIndex : FindPlayerIndex(sender);
        CallOnNetworkInstantiate(*gameObject, info);
    }
    return clone;
}

// The peer calls plain functions, so the manager registered with the handler in CreatePeer comes
// back here as the first argument.
void NetworkManager::NetworkInstantiateHandler(void* manager, const peer::RpcParameters& call)
{
    static_cast<NetworkManager*>(manager)->HandleNetworkInstantiate(call);
}

// Looks at the group first and drops the call unless the sender is a known player whose receiving
// mask has that group. An accepted call is carried out here and then passed to RelayRPC with the
// original sender and time.
void NetworkManager::HandleNetworkInstantiate(const peer::RpcParameters& call)
{
    peer::BitStream parameters;
    parameters.SetBits(call.input, call.numberOfBitsOfData);
    int32_t group = 0;
    const PlayerRecord* sender = FindPlayer(call.sender);
    // The range test must come before the shift, since shifting a 32-bit value by 32 or more is
    // undefined. Group 5 tests the bit with value 32.
    if (!parameters.ReadInt32(group) || group < 0 || group > 31 || sender == nullptr ||
        (sender->receiveGroups & (1u << group)) == 0)
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, 0, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // The group has been consumed, but ReadCall expects it at the front, so reading starts over.
    parameters.ResetReadPointer();
    InstantiateFromMessage(parameters, call.sender, call.remoteTimestamp);
    parameters.ResetReadPointer();
    RelayRPC(kNetworkInstantiateRPC, kInstantiateMode, NetworkViewID(), static_cast<uint32_t>(group),
             call.remoteTimestamp, call.sender, parameters);
}

// Numbers the views, sends the call, then feeds the same bytes to InstantiateFromMessage to make
// the local clone. The prefab must be in m_PrefabToAsset, which AwakeFromLoad and
// RegisterNetworkPrefab fill.
GameObject* NetworkManager::NetworkInstantiate(GameObject& prefab, const Vector3f& position,
                                               const Quaternionf& rotation, int group)
{
    if (m_PeerKind == kNotConnected)
    {
        NetworkLog(m_DebugLevel, kNetLogError, 0, "Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    const auto asset = m_PrefabToAsset.find(prefab.GetInstanceID());
    Transform* transform = GetTransformOf(prefab);
    if (asset == m_PrefabToAsset.end() || transform == nullptr)
    {
        NetworkLog(m_DebugLevel, kNetLogError, prefab.GetInstanceID(),
                   "The prefab '%s' is not one that peers can instantiate over the network.", prefab.GetName());
        return nullptr;
    }
    InstantiateCall call;
    // Keeps the group within the 0 to 31 that receivers accept; 33 becomes 1.
    call.group = group & 31;
    call.asset = asset->second;
    call.position = position;
    call.rotation = rotation;
    size_t unused = 0;
    // Counts the prefab's views without touching them, which tells how many identifiers the call
    // needs.
    const int views = AssignViewIDsInHierarchy(*transform, call.viewIDs, unused, false);
    // All identifiers are obtained before anything is sent, so running out leaves no half-numbered
    // clone on any peer.
    for (int i = 0; i < views; ++i)
    {
        const NetworkViewID viewID = AllocateViewID();
        if (viewID.IsZero())
        {
            NetworkLog(m_DebugLevel, kNetLogError, 0, "Network.Instantiate failed: no view identifiers are left.");
            return nullptr;
        }
        call.viewIDs.push_back(viewID);
    }
    peer::BitStream parameters;
    WriteCall(parameters, call);
    // One reading serves both the message and the local callback, so they carry the same time.
    const uint64_t now = m_Peer->GetTime();
    // The server sends to the players itself and records the call in its buffer. A client sends to
    // the server alone, whose handler relays it.
    if (m_PeerKind == kServer)
    {
        SendRPCToPlayers(kNetworkInstantiateRPC, parameters, peer::SystemAddress(), &now, static_cast<uint32_t>(call.group));
        BufferRPC(kNetworkInstantiateRPC, m_OwnPlayerIndex, NetworkViewID(), static_cast<uint32_t>(call.group), parameters);
    }
    else if (!m_Peer->RPC(kNetworkInstantiateRPC, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0,
                          m_ServerAddress, false, &now))
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0, "Couldn't send RPC function '%s'\n", kNetworkInstantiateRPC);
    parameters.ResetReadPointer();
    Object* clone = InstantiateFromMessage(parameters, GetOwnAddress(), now);
    if (clone == nullptr)
        return nullptr;
    return clone->IsDerivedFrom(kGameObjectClassID) ? static_cast<GameObject*>(clone)
                                                    : static_cast<Component*>(clone)->GetGameObjectPtr();
}
