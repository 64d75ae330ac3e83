// The network manager's views: the view lists, scope slots and arriving state.
#include <algorithm>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkView.h"

namespace networkmanagerviews_detail
{
void Erase(std::vector<NetworkView*>& views, NetworkView& view)
{
    views.erase(std::remove(views.begin(), views.end(), &view), views.end());
}
}  // namespace networkmanagerviews_detail

using namespace networkmanagerviews_detail;

void NetworkManager::AddView(NetworkView& view)
{
    if (view.m_InManager)
        return;
    view.m_InManager = true;
    view.m_Manager = this;
    m_AllViews.push_back(&view);
    (view.GetStateSynchronization() != NetworkView::kSyncOff ? m_SyncedViews : m_UnsyncedViews).push_back(&view);
}

void NetworkManager::RemoveView(NetworkView& view)
{
    Erase(m_AllViews, view);
    Erase(m_SyncedViews, view);
    ++m_SyncedViewRemovals;
    Erase(m_UnsyncedViews, view);
    view.m_InManager = false;
    view.m_Manager = nullptr;
}

void NetworkManager::UpdateViewSyncList(NetworkView& view)
{
    Erase(m_SyncedViews, view);
    ++m_SyncedViewRemovals;
    Erase(m_UnsyncedViews, view);
    (view.GetStateSynchronization() != NetworkView::kSyncOff ? m_SyncedViews : m_UnsyncedViews).push_back(&view);
}

NetworkView* NetworkManager::FindView(const NetworkViewID& viewID)
{
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews})
        for (NetworkView* view : *list)
            if (view->GetViewID() == viewID)
                return view;
    NetworkLog(m_DebugLevel, kNetLogError, 0, "View ID %s not found during lookup. Strange behaviour may occur",
               viewID.ToString().c_str());
    return nullptr;
}

int NetworkManager::AllocateScopeSlot()
{
    const auto freeSlot = std::find(m_ScopeSlots.begin(), m_ScopeSlots.end(), false);
    if (freeSlot != m_ScopeSlots.end())
    {
        *freeSlot = true;
        const int slot = static_cast<int>(freeSlot - m_ScopeSlots.begin());
        // A reused slot belongs to a new player: it gets every view's initial state again.
        for (NetworkView* view : m_AllViews)
        {
            view->SetInitialStateSent(slot, false);
            view->SetScopeSlot(slot, true);
        }
        return slot;
    }
    m_ScopeSlots.push_back(true);
    const int slot = static_cast<int>(m_ScopeSlots.size() - 1);
    for (NetworkView* view : m_AllViews)
        view->SetScopeSlot(slot, true);
    return slot;
}

bool NetworkManager::IsOwnViewID(const NetworkViewID& viewID) const
{
    return m_OwnPlayerIndex >= 0 && m_ViewIDAllocator.FindOwner(viewID) == m_OwnPlayerIndex;
}

void NetworkManager::SetScope(NetworkView& view, int playerIndex, bool inScope)
{
    for (const PlayerRecord& player : m_Players)
        if (player.playerIndex == playerIndex)
            view.SetScopeSlot(player.scopeSlot, inScope);
}

void NetworkManager::HandleStateMessage(peer::BitStream& stream, const peer::SystemAddress& sender)
{
    uint8_t identifier = 0;
    double timestamp = -1;
    stream.ReadUInt8(identifier);
    if (identifier == peer::kIdTimestamp)
    {
        uint64_t time = 0;
        if (stream.ReadUInt64(time))
            timestamp = static_cast<double>(time) / 1000.0;
        stream.ReadUInt8(identifier);
    }
    NetworkViewID viewID;
    viewID.Read(stream);
    const int senderIndex = FindPlayerIndex(sender);
    NetworkView* view = FindView(viewID);
    if (view == nullptr)
    {
        NetworkLog(m_DebugLevel, kNetLogGatedError, 0,
                   "Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    const PlayerRecord* player = FindPlayer(sender);
    if (player == nullptr || (player->receiveGroups & (1u << (view->GetGroup() & 31))) == 0)
    {
        NetworkLog(m_DebugLevel, kNetLogInfo, view->GetInstanceID(),
                   "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                   viewID.ToString().c_str(), view->GetGroup());
        return;
    }
    if (m_PeerKind == kClient)
    {
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetworkLog(m_DebugLevel, kNetLogGatedError, view->GetInstanceID(),
                       "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != m_ServerAddress)
        {
            NetworkLog(m_DebugLevel, kNetLogGatedError, view->GetInstanceID(),
                       "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                       sender.ToString().c_str());
            return;
        }
    }
    else if (m_ViewIDAllocator.FindOwner(viewID) != senderIndex)
    {
        // A client sends the state of its own views only.
        NetworkLog(m_DebugLevel, kNetLogGatedError, view->GetInstanceID(),
                   "State update for view '%s' from player %d, who does not own it, was ignored.",
                   viewID.ToString().c_str(), senderIndex);
        return;
    }
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = senderIndex;
    info.viewID = viewID;
    view->UnpackState(stream, info, identifier);
}
