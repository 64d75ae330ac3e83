#pragma once
// MessageBroadcaster: Broadcast sends a fixed message to the fixed-named object's hierarchy (when
// it exists), then a second one to its own.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MessageBroadcaster : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MessageBroadcaster, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kTargetName = "MessageTarget";
    static constexpr const char* kTargetMessage = "OnBroadcast";
    static constexpr const char* kOwnMessage = "OnBroadcastSent";

    void Start() {}
    void Broadcast();
};
}  // namespace Game
