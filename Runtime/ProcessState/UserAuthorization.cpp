#include "Runtime/ProcessState/UserAuthorization.h"

UserAuthorizationState& GetUserAuthorizationState()
{
    static UserAuthorizationState state;
    return state;
}

void ReplyToUserAuthorization(bool reply, bool /*unusedFlag*/)
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    if (reply)
        state.grantedKinds |= state.pendingKinds;
    state.pendingKinds = 0;
    // Forget the operation before running it, so a callback that asks again
    // starts from a clean state.
    UserAuthorizationOperation* operation = state.pendingOperation;
    state.pendingOperation = nullptr;
    if (operation != nullptr)
    {
        operation->RunCompletionCallbacks();
        operation->Release();
    }
}
