#pragma once
// For the cloth tests: the recording physics kit installed for one test, with
// a physics manager in its context slot, and the objects made meanwhile
// destroyed before it goes.

#include <memory>

#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace meshrenderertests
{
class FakeClothKit
{
public:
    FakeClothKit()
    {
        StartOnce();
        physics3d::SetPhysicsSDKFactory(physics3d::FakePhysicsSDK::Create);
        physics3d::SetCookingFactory(physics3d::FakeCooking::Create);
        PhysicsManager::InitializeClass();
        m_Manager = CreateManagerFromCode(kPhysicsManagerClassID);
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Manager);
    }
    ~FakeClothKit()
    {
        made.reset();
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Manager);
        PhysicsManager::CleanupClass();
        physics3d::SetPhysicsSDKFactory(nullptr);
        physics3d::SetCookingFactory(nullptr);
    }
    FakeClothKit(const FakeClothKit&) = delete;
    FakeClothKit& operator=(const FakeClothKit&) = delete;

    PhysicsManager& Manager() { return *static_cast<PhysicsManager*>(m_Manager); }
    std::unique_ptr<MadeObjects> made = std::make_unique<MadeObjects>();

private:
    ::Object* m_Manager = nullptr;
};
}
