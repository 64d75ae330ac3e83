#pragma once
// NetworkView (class 148): gives one observed object of its game object a network identity, an
// owner, a group and a synchronisation mode (0 off, 1 reliable with delta compression against the
// last state sent or received, 2 unreliable, every value every pass). While enabled it is in the
// network manager's lists, which send its state at the send rate and hand it arriving state.
//
// Per player scope slot it keeps whether the player is in scope (slots beyond the set are in
// scope, and the set grows to include them) and whether the player has had the initial state.
#include <cstdint>
#include <vector>

#include "Platform/Peer/SystemAddress.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

namespace peer
{
class BitStream;
}
struct NetworkMessageInfo;
class NetworkManager;
class NetworkValueStream;

class NetworkView : public Behaviour
{
public:
    static constexpr int kClassID = kNetworkViewClassID;

    enum SyncMode
    {
        kSyncOff = 0,
        kSyncReliableDeltaCompressed = 1,
        kSyncUnreliable = 2,
    };

    explicit NetworkView(MemoryLabel label) : Behaviour(label) {}
    ~NetworkView() override;

    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- Identity and settings ----
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Takes the identifier and works out the owner (this peer, the owning player on a server, or
    // unknown) and the scope set's size.
    void AssignViewID(const NetworkViewID& viewID);
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode);
    int GetGroup() const { return m_Group; }
    void SetGroup(int group) { m_Group = group & 31; }
    PPtr<Object> GetObserved() const { return m_Observed; }
    void SetObserved(Object* observed);
    const peer::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    void SetOwnerAddress(const peer::SystemAddress& address) { m_OwnerAddress = address; }

    // ---- Scope and initial state per player slot ----
    void SetScopeSlot(int slot, bool inScope);
    bool CheckScopeSlot(int slot);
    void SetInitialStateSent(int slot, bool sent);
    bool GetInitialStateSent(int slot) const;
    // On disconnect: the initial-state bits go and the owner becomes unknown.
    void ResetNetworkState();
    bool HasReceivedInitialState() const { return m_InitialStateReceived; }

    // ---- State ----
    // Sends to the players that qualify (see the manager's state pass): updates to those that had
    // the initial state, the initial state to the others.
    void SendStateUpdate(const peer::SystemAddress& address, bool broadcast);
    void SendStateToAll() { SendStateUpdate(m_OwnerAddress, true); }
    // The state message header, then the observed object's state; whether any value had to travel.
    bool PackState(peer::BitStream& stream, std::vector<uint8_t>* record, const std::vector<uint8_t>* reference,
                   uint8_t identifier);
    void UnpackState(peer::BitStream& stream, const NetworkMessageInfo& info, uint8_t identifier);

    const std::vector<uint8_t>& GetSentRecord() const { return m_SentRecord; }

private:
    friend class NetworkManager;

    // Writes or reads the observed object's values; false when its kind is not supported or it
    // no longer exists (observedExists tells which).
    bool SerializeObserved(NetworkValueStream& values, bool& observedExists);
    void SendToRecipients(const peer::BitStream& state, const std::vector<const struct PlayerRecord*>& recipients,
                          bool reliable, const char* error);

    int32_t m_StateSynchronization = kSyncReliableDeltaCompressed;
    PPtr<Object> m_Observed;
    NetworkViewID m_ViewID;
    int32_t m_Group = 0;
    peer::SystemAddress m_OwnerAddress = NoOwner();
    std::vector<uint8_t> m_SentRecord;
    std::vector<uint8_t> m_ReceivedRecord;
    // Swapped with the sent record after a pass, so that passes allocate nothing.
    std::vector<uint8_t> m_SpareRecord;
    bool m_InitialStateReceived = false;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_InManager = false;
    // The manager whose lists hold the view; the one in the context slot until then.
    NetworkManager* m_Manager = nullptr;
    NetworkManager* Manager() const;

    static peer::SystemAddress NoOwner()
    {
        peer::SystemAddress none;
        none.binaryAddress = 0;
        return none;
    }
};

void RegisterNetworkViewClass();
