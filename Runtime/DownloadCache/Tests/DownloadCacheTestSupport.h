#pragma once
// A cache root of its own for each test (the user folders moved into a
// temporary folder), a settable clock, and small file helpers.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport/TempDirectory.h"

namespace downloadcachetest
{
class CacheRootTest : public ::testing::Test
{
protected:
    CacheRootTest();
    ~CacheRootTest() override;

    // Replaces the current cache with a fresh "Shared" one and waits for its scan.
    void RestartCache(int64_t maximumBytes = INT64_MAX);
    std::string SharedFolder() const;
    // Makes an entry folder with an info of the last use (none when negative)
    // and one file of the size.
    std::string MakeEntry(const std::string& name, int64_t lastUse, size_t fileSize);

    static void SetNow(int64_t now);

    testsupport::TempDirectory m_Directory;
};

// Console lines printed on any thread while an instance lives.
class ConsoleLines
{
public:
    ConsoleLines();
    ~ConsoleLines();
    bool Contains(const std::string& text) const;
};

// Every regular file below the folder, as paths relative to it.
std::vector<std::string> ListFilesBelow(const std::string& folder);
}  // namespace downloadcachetest
