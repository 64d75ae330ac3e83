/*
 * Destroys the dialog game object recorded in the shared authorization state once no kind is
 * pending.
 */
#include "Runtime/ProcessState/UserAuthorizationDialog.h"

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ProcessState/UserAuthorization.h"

Component* UpdateUserAuthorizationDialog()
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    if (state.pendingKinds != 0)
        return nullptr;
    // The ID is not reset here, so later calls resolve it again and rely on the null check.
    Object* dialog = ResolveInstanceID(state.dialogInstanceID);
    if (dialog != nullptr && dialog->IsDerivedFrom(kGameObjectClassID))
        DestroyObjectHighLevel(dialog, false);
    return nullptr;
}
