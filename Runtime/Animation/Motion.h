#pragma once
// Motion: the base of everything a controller can play. It keeps the list of the
// objects that use it so that a change reaches all of them as one engine message.

#include "Runtime/Assets/UserList.h"
#include "Runtime/Objects/NamedObject.h"

struct ComponentMessage;

class Motion : public NamedObject
{
public:
    static constexpr int kClassID = kMotionClassID;

    explicit Motion(MemoryLabel label);
    ~Motion() override;

    int GetClassIDVirtual() const override { return kClassID; }

    // Links the user's list and this motion's list to each other.
    virtual void AddUserList(UserList& user) { m_UserList.AddMutualUser(user); }
    // The message to the owner of every linked list, last link first; users may
    // unlink themselves while they are told.
    void NotifyUsers(const ComponentMessage& message) { m_UserList.SendMessage(message); }
    UserList& GetUserList() { return m_UserList; }

private:
    UserList m_UserList;
};

void RegisterMotionClass();
