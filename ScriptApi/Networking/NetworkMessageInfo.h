#pragma once
// ZelvoEngine.NetworkMessageInfo: when a state pass or call was sent (seconds, -1 when not
// stamped), who sent it and the view it concerns; laid out as the engine passes it.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkViewID.h"

struct NetworkMessageInfo;

namespace ZelvoEngine
{
struct NetworkMessageInfo
{
    MANAGED_VALUE_TYPE(NetworkMessageInfo)
    double m_TimeStamp = -1;
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;

    static NetworkMessageInfo From(const ::NetworkMessageInfo& info);

    double get_timestamp() const { return m_TimeStamp; }
    NetworkPlayer get_sender() const { return m_Sender; }
    NetworkViewID get_networkViewID() const { return m_ViewID; }
};
}  // namespace ZelvoEngine
