#pragma once
// The physics kit objects of the process: the SDK, the main scene in which
// every active body, collider and joint lives, the never-stepped scene that
// keeps the actors of bodies on inactive game objects, and the cooking
// library that turns meshes into collision meshes, and the manager of the
// character controllers with the allocator handed to it. They are made by the
// physics manager's class initialisation; every pointer is null while
// physics is unavailable, and callers then do nothing.

#include <vector>

namespace physics3d
{
class ControllerManager;
class Cooking;
class PhysicsSDK;
class Scene;
class UserAllocator;
}

struct PhysicsKit
{
    physics3d::PhysicsSDK* sdk = nullptr;
    physics3d::Scene* mainScene = nullptr;
    physics3d::Scene* inactiveScene = nullptr;
    physics3d::Cooking* cooking = nullptr;
    physics3d::ControllerManager* controllerManager = nullptr;
    physics3d::UserAllocator* controllerAllocator = nullptr;
    // Scenes of skinned cloths only, stepped once a frame, made on demand.
    std::vector<physics3d::Scene*> clothScenes;
};

PhysicsKit& GetPhysicsKit();

inline physics3d::PhysicsSDK* GetPhysicsSDK()
{
    return GetPhysicsKit().sdk;
}

inline physics3d::Scene* GetPhysicsScene()
{
    return GetPhysicsKit().mainScene;
}

inline physics3d::Scene* GetInactivePhysicsScene()
{
    return GetPhysicsKit().inactiveScene;
}

inline physics3d::Cooking* GetPhysicsCooking()
{
    return GetPhysicsKit().cooking;
}

inline physics3d::ControllerManager* GetControllerManager()
{
    return GetPhysicsKit().controllerManager;
}
