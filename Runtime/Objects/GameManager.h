#pragma once
// Managers: project-wide settings and services (global managers) and per-scene
// settings (level managers) are engine objects reached through the manager
// context (ManagerContext.h). A manager clears its context slot when it dies.

#include "Runtime/Objects/Object.h"

class GameManager : public Object
{
public:
    static constexpr int kClassID = kGameManagerClassID;

    explicit GameManager(MemoryLabel label) : Object(label) {}
    ~GameManager() override;
    int GetClassIDVirtual() const override { return kClassID; }

    // Only the network managers do anything here.
    virtual void NetworkShutdown() {}
    virtual void NetworkUpdate() {}
};

class GlobalGameManager : public GameManager
{
public:
    static constexpr int kClassID = kGlobalGameManagerClassID;

    explicit GlobalGameManager(MemoryLabel label) : GameManager(label) {}
    // The class name.
    const char* GetName() const override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
};

class LevelGameManager : public GameManager
{
public:
    static constexpr int kClassID = kLevelGameManagerClassID;

    explicit LevelGameManager(MemoryLabel label) : GameManager(label) {}
    const char* GetName() const override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
};

// Class callbacks of GameManager, GlobalGameManager and LevelGameManager.
void RegisterGameManagerClasses();
