/*
 * Describes the physics module to the engine as a name and two callbacks, one for classes and one
 * for internal calls.
 */
#include "Runtime/Physics/PhysicsEngineModule.h"

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Physics/ScriptCollision.h"

namespace physicsenginemodule_detail
{
void RegisterPhysicsModuleClasses()
{
    // The factories are set before the classes are registered, so the kit can be created from then
    // on. One installed earlier is kept.
    if (physics3d::GetPhysicsSDKFactory() == nullptr)
        physics3d::SetPhysicsSDKFactory(&physics3d::CreateBulletPhysicsSDK);
    // Tested separately from the SDK factory, so either one can be replaced while Bullet supplies
    // the other.
    if (physics3d::GetCookingFactory() == nullptr)
        physics3d::SetCookingFactory(&physics3d::CreateBulletCooking);
    RegisterPhysicsClasses();
}

void RegisterPhysicsModuleInternalCalls()
{
    RegisterPhysicsInternalCalls();
    InstallScriptCollisionHook();
}
}  // namespace physicsenginemodule_detail

const EngineModule& GetPhysicsEngineModule()
{
    // Built on the first call; later calls return a reference to the same object.
    static const EngineModule s_Module{"Physics", &physicsenginemodule_detail::RegisterPhysicsModuleClasses,
                                         &physicsenginemodule_detail::RegisterPhysicsModuleInternalCalls};
    return s_Module;
}
