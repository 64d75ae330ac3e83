#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Platform/Reachability/Reachability.h"
#include "TestSupport/TempDirectory.h"

using reachability::NetworkType;

namespace
{
const char kRouteHead[] = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
}  // namespace

class ReachabilityTest : public ::testing::Test
{
protected:
    ReachabilityTest() { reachability::SetSystemRoot(root.Path()); }
    ~ReachabilityTest() override
    {
        reachability::SetSystemRoot("");
        reachability::SetScriptedNetworkType(std::nullopt);
    }

    void writeRoutes(const std::string& lines)
    {
        ::mkdir(root.File("proc").c_str(), 0700);
        ::mkdir(root.File("proc/net").c_str(), 0700);
        ASSERT_TRUE(testsupport::WriteFileText(root.File("proc/net/route"), kRouteHead + lines));
    }

    void writeDeviceType(const std::string& interfaceName, const std::string& type)
    {
        for (const char* folder : {"sys", "sys/class", "sys/class/net"})
            ::mkdir(root.File(folder).c_str(), 0700);
        ::mkdir(root.File("sys/class/net/" + interfaceName).c_str(), 0700);
        ASSERT_TRUE(testsupport::WriteFileText(root.File("sys/class/net/" + interfaceName + "/uevent"),
                                               "INTERFACE=" + interfaceName + "\nDEVTYPE=" + type + "\n"));
    }

    testsupport::TempDirectory root;
};

TEST_F(ReachabilityTest, TheDefaultRoutesInterfaceDecidesBetweenWiFiAndCellular)
{
    EXPECT_EQ(reachability::GetNetworkType(), NetworkType::Unknown);  // no table to read

    writeRoutes("eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                "wwan0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    EXPECT_EQ(reachability::GetNetworkType(), NetworkType::WiFi);  // the modem is not marked as one
    writeDeviceType("wwan0", "wwan");
    EXPECT_EQ(reachability::GetNetworkType(), NetworkType::Cellular);

    writeRoutes("eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n");
    EXPECT_EQ(reachability::GetNetworkType(), NetworkType::WiFi);  // readable, without a default route
}

TEST_F(ReachabilityTest, ScriptedAnswersWinUntilCleared)
{
    reachability::SetScriptedNetworkType(NetworkType::Cellular);
    EXPECT_EQ(reachability::GetNetworkType(), NetworkType::Cellular);
    reachability::SetScriptedNetworkType(std::nullopt);
    EXPECT_EQ(reachability::GetNetworkType(), NetworkType::Unknown);
}

TEST(ReachabilityRoutes, OnlyAnAllZeroDestinationAndMaskIsTheDefault)
{
    EXPECT_EQ(reachability::DefaultRouteInterface(kRouteHead), "");
    EXPECT_EQ(reachability::DefaultRouteInterface(std::string(kRouteHead) + "a\t00000000\t0\t1\t0\t0\t0\t000000FF\n"
                                                                              "b\t00000000\t0\t1\t0\t0\t0\t00000000\n"),
              "b");
    EXPECT_EQ(reachability::DefaultRouteInterface(std::string(kRouteHead) + "broken line\n"), "");
}
