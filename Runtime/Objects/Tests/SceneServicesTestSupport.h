#pragma once
// Fixtures for the scene service tests: concrete stand-ins for every manager
// of the manager context (except the tag and delayed call managers, which are
// real), a scripted game clock, and small scene builders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

#include <functional>

#include "Runtime/Objects/NamedObject.h"

// Test classes under class IDs that neither the engine nor the other test files use.
enum SceneTestClassIDs
{
    kHookComponentClassID = 32,
    kReferenceHolderClassID = 34,
    kTestAssetClassID = 35,
};

// Runs test code inside its disable and destroy steps.
class HookComponent : public Component
{
public:
    static constexpr int kClassID = kHookComponentClassID;
    explicit HookComponent(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void Deactivate(DeactivateOperation operation) override;
    void OnWillDestroy() override;

    std::function<void()> onDeactivate;
    std::function<void()> onWillDestroy;
};

// A component with a reference to another object and a plain value.
class ReferenceHolder : public Component
{
public:
    static constexpr int kClassID = kReferenceHolderClassID;
    explicit ReferenceHolder(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;

    Object* GetTarget() const { return ResolveInstanceID(target); }
    int target = 0;
    float value = 0.0f;
};

// A concrete asset.
class TestAsset : public NamedObject
{
public:
    static constexpr int kClassID = kTestAssetClassID;
    explicit TestAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

// A manager created from code records how it was set up.
class TestManagerBase
{
public:
    int resetCount = 0;
    int lastAwakeMode = -1;
};

class FakeGameClock : public GameTimeSource
{
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 100.0;
    int frame = 1;
};

// Every live game manager destroyed, every context slot empty.
void DestroyAllManagers();
// The context filled from code: the 17 global managers (index 0-16).
void CreateGlobalManagersFromCode();

class SceneServicesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A game object with a transform, optionally under a parent; destroyed at tear-down unless gone.
    GameObject& MakeGameObject(const char* name, GameObject* parent = nullptr);
    Transform& TransformOf(GameObject& gameObject);
    bool IsAlive(int instanceID) const;

    FakeGameClock m_Clock;
    std::vector<int> m_Created;
};
