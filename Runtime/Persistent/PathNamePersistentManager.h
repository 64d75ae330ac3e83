#pragma once
// The persistent manager that names files by path. Paths that differ only in
// ASCII letter case share one index; the index keeps the form that registered it.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Persistent/PersistentManager.h"

class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int32_t cacheBlockCount);
    ~PathNamePersistentManager() override;

    int32_t FindOrAddPathIndex(const std::string& path, bool create) override;
    // Empty for an index that was never registered.
    std::string PathForIndex(int32_t index) override;

private:
    std::map<std::string, int32_t> m_PathToIndex;
    std::vector<std::string> m_Paths;
    // The spelling last looked up and its index (-1: none yet).
    std::string m_LastPath;
    int32_t m_LastIndex = -1;
};
