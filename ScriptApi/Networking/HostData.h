/*
 * Declares the managed class whose static From builds an instance from the engine's record of the
 * same name.
 */
#pragma once
// ZelvoEngine.HostData: one host a master-server query listed.
#include <cstdint>

#include "Platform/Managed/Managed.h"

// Declared at global scope so that ::HostData in From names the engine's record, not the managed
// class below.
struct HostData;

namespace ZelvoEngine
{
class HostData final : public managed::Object
{
    MANAGED_CLASS(HostData, managed::Object)
public:
    static managed::Ref<HostData> From(const ::HostData& host);

    int32_t m_Nat = 0;
    managed::Ref<managed::String> m_GameType;
    managed::Ref<managed::String> m_GameName;
    int32_t m_ConnectedPlayers = 0;
    int32_t m_PlayerLimit = 0;
    managed::Ref<managed::Array<managed::Ref<managed::String>>> m_IP;
    int32_t m_Port = 0;
    int32_t m_PasswordProtected = 0;
    managed::Ref<managed::String> m_Comment;
    managed::Ref<managed::String> m_GUID;
};
}  // namespace ZelvoEngine
