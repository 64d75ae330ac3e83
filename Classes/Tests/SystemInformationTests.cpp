// The system facts the engine asks for, from scripted system answers and from
// this machine.

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "Classes/SystemInformation.h"

namespace
{
// Replaces the system's own answers with scripted ones held in one global, which the query
// functions read at each call, so a test can change an answer between two calls to
// SystemInformation. The fixture resets the script and installs the queries, and its destructor
// takes them out again. The last test runs without the fixture, against the real system.
struct Answers
{
    bool names = true;
    std::string machine = "aarch64";
    uint64_t physical = 0;
    uint64_t accounted = 0;
    int physicalCalls = 0;
};
Answers g_Answers;

bool Names(std::string& system, std::string& release, std::string& machine)
{
    system = "Linux";
    release = "6.1.0-test";
    machine = g_Answers.machine;
    // The names are filled in even when the call reports failure, so a caller that ignored the
    // result would be caught.
    return g_Answers.names;
}
uint64_t Physical()
{
    ++g_Answers.physicalCalls;
    return g_Answers.physical;
}
uint64_t Accounted() { return g_Answers.accounted; }

class SystemInformationTest : public ::testing::Test
{
protected:
    SystemInformationTest()
    {
        g_Answers = Answers();
        SystemInformation::SystemQueries queries;
        queries.names = &Names;
        queries.physicalMemoryBytes = &Physical;
        queries.accountedMemoryBytes = &Accounted;
        SystemInformation::SetSystemQueriesForTesting(&queries);
    }
    ~SystemInformationTest() override { SystemInformation::SetSystemQueriesForTesting(nullptr); }
};

TEST_F(SystemInformationTest, TheSystemAndItsArchitectureComeFromItsNames)
{
    EXPECT_EQ(SystemInformation::GetOperatingSystemString(), "Linux 6.1.0-test");
    EXPECT_EQ(SystemInformation::GetCpuArchitectureName(), "aarch64");
    g_Answers.machine.clear();
    EXPECT_EQ(SystemInformation::GetCpuArchitectureName(), "UNKNOWN");
    g_Answers.names = false;
    EXPECT_EQ(SystemInformation::GetCpuArchitectureName(), "UNKNOWN");
    // "Linux" was still written to the output, so the empty string shows that the failed result is
    // respected.
    EXPECT_EQ(SystemInformation::GetOperatingSystemString(), "");
}

TEST_F(SystemInformationTest, MemoryIsKeptOnceKnownAndAskedAgainWhileZero)
{
    g_Answers.accounted = 0;
    EXPECT_EQ(SystemInformation::GetPhysicalMemoryMB(), 0);
    // The first way fails: the kernel's accounting answers.
    g_Answers.accounted = 3ull * 1048576 + 5;
    EXPECT_EQ(SystemInformation::GetPhysicalMemoryMB(), 3);
    // Asked again, this would give 8192.
    g_Answers.physical = 8ull << 30;
    EXPECT_EQ(SystemInformation::GetPhysicalMemoryMB(), 3) << "kept once known";
    // Only the first two requests reached the query; the third was answered from the kept value.
    EXPECT_EQ(g_Answers.physicalCalls, 2);
}

TEST(SystemInformationOfThisMachine, AnswersFromLinuxItself)
{
    SystemInformation::SetSystemQueriesForTesting(nullptr);
    utsname names = {};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(SystemInformation::GetOperatingSystemString(), std::string(names.sysname) + " " + names.release);
    EXPECT_EQ(SystemInformation::GetCpuArchitectureName(), names.machine);
    EXPECT_GT(SystemInformation::GetPhysicalMemoryMB(), 0);
}
}  // namespace
