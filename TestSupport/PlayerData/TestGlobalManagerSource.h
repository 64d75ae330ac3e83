#pragma once
// Lists the global managers stored in an (opened on demand) serialized file for
// the start-up loads, standing in until the persistent manager provides its own
// listing. Install it before start-up; remove it after shut-down.

#include "Runtime/Objects/ManagerContext.h"

namespace testsupport
{
class TestGlobalManagerSource : public GlobalManagerFileSource
{
public:
    bool ListGlobalManagers(const std::string& path, std::vector<std::pair<int, int>>& classAndInstanceIDs) override;
    void ReserveLowInstanceIDs() override;
};
}  // namespace testsupport
