/*
 * Starts and stops 2D physics through the shared Physics2DState. Starting makes the manager,
 * publishes it, creates the world and then installs the hooks; stopping takes the hooks away first
 * and deletes the manager after the world. The hooks are plain functions that look the manager up
 * on each call, so they hold no pointer that could go stale.
 */
#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"

namespace physics2dmodule_detail
{
const Vector2f kInitialGravity(0.0f, -9.81f);
}

void InitializePhysics2DModule()
{
    Physics2DState& state = GetPhysics2DState();
    // A repeated start changes nothing, so there is one manager and the unload callback is
    // registered once.
    if (state.manager != nullptr)
        return;
    state.manager = new Physics2DManager();
    SetIPhysics2D(state.manager);
    state.CreateWorld(physics2dmodule_detail::kInitialGravity);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.fixedStepPhysics2DHook = FixedStepPhysics2D;
    hooks.framePhysics2DHook = FramePhysics2D;
    GetGlobalCallbacks().sceneUnloaded.Register(ResetPhysics2DWorldAfterUnload);
}

void CleanupPhysics2DModule()
{
    Physics2DState& state = GetPhysics2DState();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // The hooks and the unload callback go first, so that neither can reach a world that is being
    // taken down.
    hooks.fixedStepPhysics2DHook = nullptr;
    hooks.framePhysics2DHook = nullptr;
    GetGlobalCallbacks().sceneUnloaded.Unregister(ResetPhysics2DWorldAfterUnload);
    state.DestroyWorld();
    // Box2D reports ended contacts when bodies are destroyed, so the listener is cleared after the
    // world has gone.
    state.listener.Clear();
    delete state.manager;
    state.manager = nullptr;
    SetIPhysics2D(nullptr);
}

void FixedStepPhysics2D()
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->FixedUpdate();
}

void FramePhysics2D()
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->DynamicUpdate();
}

void ResetPhysics2DWorldAfterUnload()
{
    GetPhysics2DState().ResetWorldIfEmpty();
}

void RegisterPhysics2DClasses()
{
    RegisterPhysics2DSettingsClass();
    RegisterRigidbody2DClass();
    // A new collider class must be registered in this list too, or the manager's search for
    // classes derived from Collider2D will not find it and its transform messages will not be
    // switched.
    RegisterCollider2DClass();
    RegisterCircleCollider2DClass();
    RegisterPolygonCollider2DClass();
    RegisterPolygonColliderBase2DClass();
    RegisterBoxCollider2DClass();
    RegisterEdgeCollider2DClass();
    RegisterJoint2DClass();
    RegisterAnchoredJoint2DClass();
    RegisterSpringJoint2DClass();
    RegisterDistanceJoint2DClass();
    RegisterHingeJoint2DClass();
    RegisterSliderJoint2DClass();
    RegisterWheelJoint2DClass();
    RegisterPhysicsMaterial2DClass();
}
