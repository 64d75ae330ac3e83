#pragma once
// RuntimeAnimatorController: what an animator plays. The abstract base keeps the animators that
// play it (its user list) and its links to the clips it plays, so that a changed clip reaches
// the animators; the animator controller and the override controller implement the rest.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Assets/UserList.h"
#include "Runtime/Objects/NamedObject.h"

struct ComponentMessage;
struct ControllerBindingSet;

namespace stridon
{
struct ControllerConstant;
}

class RuntimeAnimatorController : public NamedObject
{
public:
    static constexpr int kClassID = kRuntimeAnimatorControllerClassID;

    explicit RuntimeAnimatorController(MemoryLabel label);
    ~RuntimeAnimatorController() override;

    int GetClassIDVirtual() const override { return kClassID; }

    // The compiled controller, or null.
    virtual const stridon::ControllerConstant* GetAsset() = 0;
    // The binding set of the controller's clips, or null.
    virtual const ControllerBindingSet* GetAnimationSetBindings() = 0;
    // Instance IDs of the clips the runtime plays, in stored order.
    virtual std::vector<int32_t> GetAnimationClips() const = 0;
    // The text stored for a name ID, or an empty string.
    virtual std::string StringFromID(uint32_t id) const = 0;
    // Links the dependency list with the user list of every clip of GetDependencyClips that resolves.
    virtual void UpdateClipDependencies();
    virtual std::vector<int32_t> GetDependencyClips() const = 0;

    // Delivers a message to the animators that play the controller, last first.
    void SendControllerMessage(const ComponentMessage& message) { m_AnimatorUsers.SendMessage(message); }
    UserList& GetAnimatorUserList() { return m_AnimatorUsers; }
    UserList& GetDependencyList() { return m_ClipDependencies; }

private:
    UserList m_AnimatorUsers;
    UserList m_ClipDependencies;
};

void RegisterRuntimeAnimatorControllerClass();
