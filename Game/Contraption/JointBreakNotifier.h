#pragma once
// JointBreakNotifier: forwards the engine's joint-break message of its object to the handlers of
// onJointBreak, in the order they were added, with itself as the argument.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class JointBreakNotifier final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(JointBreakNotifier, ZelvoEngine::MonoBehaviour)
public:
    using JointBreakEvent = managed::Delegate<void(managed::Ref<JointBreakNotifier>)>;

    managed::Ref<JointBreakEvent> onJointBreak;

    void OnJointBreak(float breakForce);
};
}  // namespace Game
