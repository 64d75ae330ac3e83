/*
 * Checks that the dialog object survives while a request is pending and is destroyed by the first
 * update after the request has ended.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/ProcessState/UserAuthorization.h"
#include "Runtime/ProcessState/UserAuthorizationDialog.h"

namespace
{
void StartObjectModel()
{
    // The object model is set up once per process, however many tests call this.
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    CallClassRegisterCallbacks();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
}
}  // namespace

TEST(UserAuthorizationDialog, WithoutARequestTheDialogIsDestroyed)
{
    StartObjectModel();
    Object* dialog = Object::CreateByClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(dialog, nullptr);
    const int id = dialog->GetInstanceID();
    UserAuthorizationState& state = GetUserAuthorizationState();
    state.dialogInstanceID = id;

    state.pendingKinds = 1;
    EXPECT_EQ(UpdateUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(Object::IDToPointer(id), dialog);

    state.pendingKinds = 0;
    EXPECT_EQ(UpdateUserAuthorizationDialog(), nullptr);
    // The dialog pointer dangles once the object is destroyed, so the check goes through the
    // instance ID.
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    // Gone already: nothing more happens.
    EXPECT_EQ(UpdateUserAuthorizationDialog(), nullptr);
    // The state is a static shared by the whole process, so the ID must not leak into later tests.
    state.dialogInstanceID = 0;
}
