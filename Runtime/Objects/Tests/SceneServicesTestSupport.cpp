#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace scenetestsupport_detail
{
constexpr int kManagerClassIDs[ManagerContext::kManagerCount] = {
    129, 13, 78, 11, 94, 116, 30, 5, 98, 55, 141, 47, 147, 149, 155, 126, 19, 29, 104, 127, 157, 196,
};

template <int Index>
class TestManager : public std::conditional_t<(Index < ManagerContext::kGlobalManagerCount), GlobalGameManager,
                                              LevelGameManager>,
                    public TestManagerBase
{
public:
    typedef std::conditional_t<(Index < ManagerContext::kGlobalManagerCount), GlobalGameManager, LevelGameManager>
        Base;
    explicit TestManager(MemoryLabel label) : Base(label) {}
    int GetClassIDVirtual() const override { return kManagerClassIDs[Index]; }
    void Reset() override { ++resetCount; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override { lastAwakeMode = mode; }
};

template <int Index>
void RegisterTestManager()
{
    const int baseID = Index < ManagerContext::kGlobalManagerCount ? kGlobalGameManagerClassID
                                                                    : kLevelGameManagerClassID;
    RegisterBaseClassIfMissing(baseID);
    Object::RegisterClass(kManagerClassIDs[Index], baseID, ManagerContext::GetManagerName(Index),
                          sizeof(TestManager<Index>), ProduceObject<TestManager<Index>>, false);
}

template <int... Indices>
void RegisterTestManagers(std::integer_sequence<int, Indices...>)
{
    // The tag and delayed call managers are the real ones.
    ((Indices != ManagerContext::kTagManager && Indices != ManagerContext::kDelayedCallManager
          ? RegisterClassCallbacks(kManagerClassIDs[Indices], RegisterTestManager<Indices>, nullptr, nullptr,
                                   nullptr)
          : void()),
     ...);
}

void RegisterComponentTestClasses()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kHookComponentClassID, kComponentClassID, "HookComponent", sizeof(HookComponent),
                          ProduceObject<HookComponent>, false);
    Object::RegisterClass(kReferenceHolderClassID, kComponentClassID, "ReferenceHolder", sizeof(ReferenceHolder),
                          ProduceObject<ReferenceHolder>, false);
}

void RegisterTestAssetClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kTestAssetClassID, kNamedObjectClassID, "TestAsset", sizeof(TestAsset),
                          ProduceObject<TestAsset>, false);
}

void RegisterSceneTestClasses()
{
    RegisterSceneServiceClasses();
    RegisterClassCallbacks(kHookComponentClassID, RegisterComponentTestClasses, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kTestAssetClassID, RegisterTestAssetClass, nullptr, nullptr, nullptr);
    RegisterTestManagers(std::make_integer_sequence<int, ManagerContext::kManagerCount>());
}

ObjectModelTestClassRegistrar g_Registrar(RegisterSceneTestClasses);
}  // namespace scenetestsupport_detail

void HookComponent::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    if (onDeactivate)
        onDeactivate();
}

void HookComponent::OnWillDestroy()
{
    if (onWillDestroy)
        onWillDestroy();
}

void ReferenceHolder::TransferWrite(BinaryWriteTransfer& transfer)
{
    Component::TransferWrite(transfer);
    transfer.TransferPPtr(target, "m_Target");
    transfer.Transfer(value, "m_Value");
}

void ReferenceHolder::TransferRead(BinaryReadTransfer& transfer)
{
    Component::TransferRead(transfer);
    transfer.TransferPPtr(target, "m_Target");
    transfer.Transfer(value, "m_Value");
}

void ReferenceHolder::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Component::TransferRemapPPtrs(transfer);
    transfer.RemapPPtr(target);
}

void DestroyAllManagers()
{
    std::vector<Object*> managers;
    Object::FindObjectsOfType(kGameManagerClassID, &managers, false);
    for (Object* manager : managers)
        DestroySingleObject(manager);
    for (Object*& slot : GetManagerContext().m_Managers)
        slot = nullptr;
}

void CreateGlobalManagersFromCode()
{
    ManagerContext& context = GetManagerContext();
    for (int i = 0; i < ManagerContext::kGlobalManagerCount; ++i)
        context.m_Managers[i] = CreateManagerFromCode(context.m_ManagerClassIDs[i]);
}

void SceneServicesTest::SetUp()
{
    StartObjectModelForTests();
    GetManagerContext().InitializeClassIDs();
    SetGameTimeSource(&m_Clock);
    CreateGlobalManagersFromCode();
}

void SceneServicesTest::TearDown()
{
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        Object* object = Object::IDToPointer(*it);
        if (object != nullptr && object->IsDerivedFrom(kGameObjectClassID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    }
    DestroyAllManagers();
    SetGameTimeSource(nullptr);
}

GameObject& SceneServicesTest::MakeGameObject(const char* name, GameObject* parent)
{
    GameObject& gameObject = NewTestGameObject(name);
    AddComponent(gameObject, kTransformClassID, nullptr, nullptr);
    if (parent != nullptr)
        TransformOf(gameObject).SetParent(&TransformOf(*parent), Transform::kLocalPositionStays);
    m_Created.push_back(gameObject.GetInstanceID());
    return gameObject;
}

Transform& SceneServicesTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

bool SceneServicesTest::IsAlive(int instanceID) const { return Object::IDToPointer(instanceID) != nullptr; }
