/*
 * Keeps a controller linked to the animators that play it and to the clips it depends on, through
 * two user lists. UpdateClipDependencies rebuilds the clip side from instance IDs, and the
 * destructor notifies the animators before it cuts both sides.
 */
#include "Runtime/Animator/RuntimeAnimatorController.h"

#include "Runtime/Animation/Motion.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label)
    : NamedObject(label), m_AnimatorUsers(this), m_ClipDependencies(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // Must come before m_AnimatorUsers is cleared, or nobody would be left to receive it.
    SendControllerMessage(kOnDidModifyAnimatorController);
    m_ClipDependencies.Clear();
    m_AnimatorUsers.Clear();
}

void RuntimeAnimatorController::UpdateClipDependencies()
{
    const std::vector<int32_t> clips = GetDependencyClips();
    // Dropping all links first unhooks clips that are no longer in the list.
    m_ClipDependencies.Clear();
    for (int32_t id : clips)
    {
        Object* object = ResolveInstanceID(id);
        // An ID may resolve to nothing or to another kind of object; the class check is what makes
        // the cast below valid.
        if (object != nullptr && object->IsDerivedFrom(kMotionClassID))
            static_cast<Motion*>(object)->AddUserList(m_ClipDependencies);
    }
}

namespace
{
// The class is abstract, so there is no object to produce.
Object* ProduceNothing(MemoryLabel, ObjectCreationMode) { return nullptr; }

void RegisterRuntimeAnimatorControllerClassNow()
{
    // The parent has to be known before a class is registered under it.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kRuntimeAnimatorControllerClassID, kNamedObjectClassID, "RuntimeAnimatorController",
                          sizeof(RuntimeAnimatorController), ProduceNothing, true);
}
}  // namespace

void RegisterRuntimeAnimatorControllerClass()
{
    RegisterClassCallbacks(kRuntimeAnimatorControllerClassID, RegisterRuntimeAnimatorControllerClassNow, nullptr,
                           nullptr, nullptr);
}
