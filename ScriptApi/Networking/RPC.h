#pragma once
// ZelvoEngine.RPC: marks a script method that remote calls may run. The engine runs only the
// methods a class lists with RegisterNetworkRPCMethod; RPC::Allow does both for one method.
#include <string>

#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class RPC final : public managed::Attribute
{
    MANAGED_CLASS(RPC, managed::Attribute)
public:
    static void Allow(managed::Class* scriptClass, const std::string& methodName);
};
}  // namespace ZelvoEngine
