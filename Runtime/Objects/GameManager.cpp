/*
 * Manager objects die, name themselves and describe their serialized form here, and their classes
 * are registered. The global and level bases have no fields of their own, so their type tree is an
 * empty root, and both take their name from the class ID. RegisterGameManagerClasses only hands
 * callbacks to the registry; a callback first sees to its base class, then registers its own.
 */
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

GameManager::~GameManager()
{
    ManagerContext& context = GetManagerContext();
    // The context holds plain pointers, so a slot left set would dangle after this destructor. All
    // slots are scanned, without stopping at the first match, and slots holding another manager
    // stay as they are.
    for (Object*& slot : context.m_Managers)
        if (slot == this)
            slot = nullptr;
}

const char* GlobalGameManager::GetName() const
{
    return Object::ClassIDToString(GetClassID()).c_str();
}

void GlobalGameManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", GetName(), this, kNoFieldFlags);
    transfer.EndTransfer();
}

const char* LevelGameManager::GetName() const
{
    return Object::ClassIDToString(GetClassID()).c_str();
}

void LevelGameManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", GetName(), this, kNoFieldFlags);
    transfer.EndTransfer();
}

namespace gamemanager_detail
{
void RegisterGameManagerClass()
{
    // Object may already have been registered by another class's callback, so it is registered
    // only when it has no type record yet.
    if (Object::GetTypeRecord(kObjectClassID) == nullptr)
        Object::RegisterClass(kObjectClassID, kNoClassID, "Object", sizeof(Object), nullptr, true);
    Object::RegisterClass(kGameManagerClassID, kObjectClassID, "GameManager", sizeof(GameManager), nullptr, true);
}

void RegisterGlobalGameManagerClass()
{
    RegisterBaseClassIfMissing(kGameManagerClassID);
    Object::RegisterClass(kGlobalGameManagerClassID, kGameManagerClassID, "GlobalGameManager",
                          sizeof(GlobalGameManager), nullptr, true);
}

void RegisterLevelGameManagerClass()
{
    RegisterBaseClassIfMissing(kGameManagerClassID);
    Object::RegisterClass(kLevelGameManagerClassID, kGameManagerClassID, "LevelGameManager",
                          sizeof(LevelGameManager), nullptr, true);
}
}  // namespace gamemanager_detail

void RegisterGameManagerClasses()
{
    using namespace gamemanager_detail;
    RegisterClassCallbacks(kGameManagerClassID, RegisterGameManagerClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kGlobalGameManagerClassID, RegisterGlobalGameManagerClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kLevelGameManagerClassID, RegisterLevelGameManagerClass, nullptr, nullptr, nullptr);
}
