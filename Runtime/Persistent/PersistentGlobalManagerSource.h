#pragma once
// The persistent manager's answer to the start-up loads of the global
// managers: which objects of the opened main data file are global managers,
// and the reservation of the low instance IDs once they are loaded.

#include "Runtime/Objects/ManagerContext.h"

class PersistentManager;

class PersistentGlobalManagerSource : public GlobalManagerFileSource
{
public:
    explicit PersistentGlobalManagerSource(PersistentManager& manager) : m_Manager(manager) {}

    // Every entry of the file's object table whose class derives from
    // GlobalGameManager, as (class ID, instance ID); false when the path has no open file.
    bool ListGlobalManagers(const std::string& path, std::vector<std::pair<int, int>>& classAndInstanceIDs) override;
    void ReserveLowInstanceIDs() override;

private:
    PersistentManager& m_Manager;
};
