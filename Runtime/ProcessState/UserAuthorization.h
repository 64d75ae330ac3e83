#pragma once
// The state of user-authorization requests that the scripting API queries and
// answers. Kinds are bits; both kinds are granted at start.

#include <cstdint>

// The asynchronous operation that waits for the user's answer.
class UserAuthorizationOperation
{
public:
    virtual ~UserAuthorizationOperation() = default;
    virtual void RunCompletionCallbacks() = 0;
    // Drops the state's reference; the operation may delete itself.
    virtual void Release() = 0;
};

struct UserAuthorizationState
{
    uint32_t grantedKinds = 3;
    uint32_t pendingKinds = 0;
    UserAuthorizationOperation* pendingOperation = nullptr;
    // The dialog game object, 0 when none.
    int32_t dialogInstanceID = 0;
};

UserAuthorizationState& GetUserAuthorizationState();

// A positive reply grants the pending kinds; either way they are cleared and a
// pending operation completes and is released. The second flag is unused.
void ReplyToUserAuthorization(bool reply, bool unusedFlag);
