// The shell's decision rules, each a pure function of its inputs.

#include <gtest/gtest.h>

#include "Classes/DeviceInfo.h"
#include "Classes/FrameInterval.h"
#include "Classes/PlatformUtilities.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/UI/OrientationRules.h"
#include "Classes/VersionCompare.h"

namespace
{
TEST(VersionCompare, DigitRunsCompareByValue)
{
    EXPECT_EQ(CompareVersionNumeric("7.1.2", "8.0"), -1);
    EXPECT_EQ(CompareVersionNumeric("7.10", "7.9"), 1);
    EXPECT_EQ(CompareVersionNumeric("8.0", "8.0"), 0);
    EXPECT_EQ(CompareVersionNumeric("8.0.1", "8.0"), 1);
    EXPECT_EQ(CompareVersionNumeric("08.1", "8.1"), 0);
    EXPECT_TRUE(IsVersionAtLeast("9.0", "8.2"));
    EXPECT_FALSE(IsVersionAtLeast("6.1", "7.0"));
}

TEST(FrameInterval, SixtyOverTheRateTruncated)
{
    const struct
    {
        int rate;
        int interval;
    } startup[] = {{60, 1}, {45, 1}, {40, 1}, {31, 1}, {30, 2}, {25, 2}, {21, 2}, {20, 3}, {1, 60}};
    // For rates of 1 and up both functions must agree; they part only below 1.
    for (const auto& c : startup)
    {
        EXPECT_EQ(FrameIntervalForStartup(c.rate), c.interval) << c.rate;
        EXPECT_EQ(FrameIntervalForRateChange(c.rate), c.interval) << c.rate;
    }
    // A rate of none (below 1) set later means every refresh, unlike at start-up where it means 30.
    EXPECT_EQ(FrameIntervalForRateChange(0), 1);
    EXPECT_EQ(FrameIntervalForRateChange(-1), 1);
    // 60 / 120 truncates to 0, yet the answer has to be 1.
    EXPECT_EQ(FrameIntervalForRateChange(120), 1);
}

// The interfaces tried, in order, for the version flags and "targetIOSGraphics".
std::vector<int> TriedInterfaces(bool at70, bool at80, int targetIOSGraphics, int succeeding)
{
    // Filled by the initialize callback, so it shows the order of the attempts and not just the
    // outcome.
    std::vector<int> tried;
    RenderingAPIChoice choice;
    choice.systemVersionAtLeast70 = at70;
    choice.systemVersionAtLeast80 = at80;
    // -1 allows every interface. Any other setting is an upper bound: 3 lets 3 and 2 through and
    // keeps 4 out.
    choice.isAllowed = [=](int api) { return targetIOSGraphics == -1 || targetIOSGraphics >= api; };
    choice.initialize = [&](int api) {
        tried.push_back(api);
        return api == succeeding;
    };
    // The argument is evaluated before push_back runs, so the attempts are already in the list
    // when the choice is added. The minus sign tells the choice from an attempt; a choice of 0
    // stays 0.
    tried.push_back(-ChooseRenderingAPI(choice));
    return tried;
}

TEST(RenderingAPIChoice, TriesEachAllowedCandidateUntilOneSucceeds)
{
    // The last entry is the choice, negated.
    EXPECT_EQ(TriedInterfaces(true, true, -1, 2), (std::vector<int>{4, 3, 2, -2}));
    EXPECT_EQ(TriedInterfaces(true, false, -1, 3), (std::vector<int>{3, -3})) << "Metal needs 8.0";
    EXPECT_EQ(TriedInterfaces(true, true, 3, 2), (std::vector<int>{3, 2, -2})) << "3 allows 3 and 2";
    EXPECT_EQ(TriedInterfaces(true, true, 2, 2), (std::vector<int>{2, -2}));
    // Below 7.0 both 4 and 3 drop out, which leaves 2 as the only candidate. No candidate equals
    // 0, so that attempt fails and the choice is 0.
    EXPECT_EQ(TriedInterfaces(false, false, -1, 0), (std::vector<int>{2, 0})) << "nothing succeeds";
}

// Models the table does not know by number still get an answer for their family: iPhone9,1 gives
// 10001, iPad5,1 and iPad6,5 give 10002, iPod9,1 gives 10003, each with a density. A text of no
// known family gives generation 0 and density -1.
TEST(DeviceGeneration, ModelTextsGiveGenerationsAndDensities)
{
    const struct
    {
        const char* model;
        int generation;
        float dpi;
    } cases[] = {
        {"iPhone2,1", 3, 163}, {"iPhone5,2", 13, 326}, {"iPhone5,3", 17, 326}, {"iPhone7,1", 22, 401},
        {"iPhone7,2", 21, 326}, {"iPod4,1", 9, 326},  {"iPad1,1", 7, 132},    {"iPad2,5", 15, 163},
        {"iPad4,1", 19, 264},  {"iPad4,4", 20, 326}, {"iPad4,7", 23, 326},   {"iPad5,1", 10002, 264},
        {"iPad5,3", 24, 264},  {"iPad6,8", 27, 264}, {"iPad6,3", 28, 326},   {"iPad6,5", 10002, 264},
        {"iPhone9,1", 10001, 326}, {"iPod9,1", 10003, 326}, {"x86_64", 0, -1}, {"", 0, -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DeviceInfo::DeviceGenerationFromModel(c.model), c.generation) << c.model;
        // Looks up the expected generation, not the one computed above, so a wrong model mapping
        // does not also fail the density check.
        EXPECT_EQ(DeviceInfo::ScreenDpiForGeneration(c.generation), c.dpi) << c.model;
    }
}

// The screen is 640 x 960 in each row. Settings 3 and 4 scale it by a factor that depends on the
// generation: setting 3 gives 0.6 for 8, 0.5 for 7 and 0.75 for 0. Setting 7 gives 768 x 1024,
// which is no scaling of the screen's shape, and settings 0 and 9 leave the size as it is.
TEST(DeviceGeneration, TargetResolutionBySetting)
{
    const struct
    {
        int setting;
        int generation;
        int width;
        int height;
    } cases[] = {
        {3, 8, 384, 576},    // 0.6 as a float widened: 640 * 0.6000000238 truncates to 384
        {3, 7, 320, 480},    {3, 0, 480, 720}, {4, 8, 512, 768},  {4, 7, 480, 720},
        {4, 21, 640, 960},   {5, 0, 320, 480}, {6, 0, 640, 960},  {7, 0, 768, 1024},
        {0, 0, 640, 960},    {9, 8, 640, 960},
    };
    for (const auto& c : cases)
    {
        // Zeroed for each row, so a call that writes nothing cannot pass on the numbers of the row
        // before.
        int width = 0;
        int height = 0;
        DeviceInfo::TargetResolutionFor(c.setting, c.generation, 640, 960, width, height);
        EXPECT_EQ(width, c.width) << c.setting << "/" << c.generation;
        EXPECT_EQ(height, c.height) << c.setting << "/" << c.generation;
    }
}

// Two bit layouts meet here. The allowed rotations use 1 << (orientation - 1), the resulting mask
// uses 1 << orientation, so 4 | 8 (orientations 3 and 4) becomes 8 + 16 = 24. Request 5 follows
// the allowed bits; requests 3 and 4 give their own bit even when none is allowed.
TEST(Orientation, RequestsGiveMasksAndRotationAnswers)
{
    EXPECT_EQ(SupportedOrientationsForRequest(5, 4 | 8), 24) << "only the two landscape rotations";
    EXPECT_EQ(SupportedOrientationsForRequest(5, 1 | 2 | 4 | 8), 30);
    EXPECT_EQ(SupportedOrientationsForRequest(3, 0), 8);
    EXPECT_EQ(SupportedOrientationsForRequest(4, 0), 16);
    EXPECT_EQ(SupportedOrientationsForRequest(0, 15), 2);
    EXPECT_TRUE(ShouldAutorotateForRequest(5, 4, 3));
    EXPECT_FALSE(ShouldAutorotateForRequest(5, 4, 4));
    EXPECT_TRUE(ShouldAutorotateForRequest(2, 0, 2));
    // A fixed request accepts its own orientation alone, even with all four rotations allowed.
    EXPECT_FALSE(ShouldAutorotateForRequest(2, 15, 1));
    EXPECT_EQ(ConvertToEngineOrientation(4).orientation, 4);
    EXPECT_EQ(ConvertToEngineOrientation(4).bit, 8);
    // Numbers outside 1 to 4 fall back to orientation 1 with bit 1.
    EXPECT_EQ(ConvertToEngineOrientation(0).orientation, 1);
    EXPECT_EQ(ConvertToEngineOrientation(7).bit, 1);
    EXPECT_EQ(ToInterfaceOrientation(5), 1);
}

// GCC 12 takes the vector alternative of a moved property value for uninitialised here (a false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(Orientation, StatusBarFromTheInformationDictionary)
{
    EXPECT_TRUE(StatusBarHiddenFromInfo(std::nullopt));
    EXPECT_FALSE(StatusBarHiddenFromInfo(uikit::PropertyValue(false)));
    EXPECT_EQ(StatusBarStyleFromInfo(std::nullopt), 0);
    EXPECT_EQ(StatusBarStyleFromInfo(uikit::PropertyValue(std::string("UIStatusBarStyleBlackTranslucent"))), 1);
    // A style name without a number of its own gives 0, the same as a missing entry.
    EXPECT_EQ(StatusBarStyleFromInfo(uikit::PropertyValue(std::string("UIStatusBarStyleLightContent"))), 0);
}
#pragma GCC diagnostic pop

// Several codes share a number: nb with no, and hr with sr. The old codes iw and in are still
// understood, a region such as GB does not hinder the match, and an unknown code gives 40.
TEST(PlatformUtilities, LanguageCodesGiveTheEngineNumbers)
{
    const struct
    {
        const char* code;
        int language;
    } cases[] = {{"pt-BR", 28}, {"zh-Hans", 6}, {"nb", 26}, {"no", 26}, {"hr", 31}, {"sr", 31}, {"iw", 17},
                 {"in", 20},    {"en-GB", 10}, {"gsw", 40}, {"x", 40},  {"", 40}};
    for (const auto& c : cases)
        EXPECT_EQ(PlatformUtilities::SystemLanguageFromCode(c.code), c.language) << c.code;
}

TEST(PlatformUtilities, ReachabilityNeedsAnInterfaceThatIsUpWithADefaultRoute)
{
    using PlatformUtilities::NetworkInterface;
    // Starts from an entry that counts, so each variant below differs in a single flag and a
    // failure points to that flag.
    auto routed = [](const char* name) {
        NetworkInterface entry;
        entry.name = name;
        entry.up = entry.running = entry.hasDefaultRoute = true;
        return entry;
    };
    NetworkInterface loopback = routed("lo");
    loopback.loopback = true;
    NetworkInterface down = routed("eth0");
    down.up = false;
    NetworkInterface noRoute = routed("wlan0");
    noRoute.hasDefaultRoute = false;
    NetworkInterface noCarrier = routed("wwan0");
    noCarrier.running = false;

    EXPECT_EQ(PlatformUtilities::InternetReachabilityFromInterfaces({}), 0);
    EXPECT_EQ(PlatformUtilities::InternetReachabilityFromInterfaces({loopback, down, noRoute}), 0);
    EXPECT_EQ(PlatformUtilities::InternetReachabilityFromInterfaces({noRoute, routed("wwan0")}), 2) << "never 1";
    EXPECT_EQ(PlatformUtilities::InternetReachabilityFromInterfaces({noCarrier}), 2) << "the carrier flag is not read";
}

// An IPv4 row counts when destination and mask are zero, so the first eth0 row (a subnet) does
// not. In the IPv6 table the eth1 row has prefix length 40 and is no default route; the lo row has
// a zero destination and prefix, but its flags 00200200 lack the lowest bit that wlan0's 00000003
// has. IPv4 names come first in the result.
TEST(PlatformUtilities, DefaultRoutesAreReadFromBothRouteTables)
{
    const std::string ipv4 =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string zero(32, '0');
    const std::string ipv6 = zero + " 00 " + zero + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n" +
                             zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200 lo\n" +
                             "fe800000000000000000000000000000 40 " + zero + " 00 " + zero +
                             " 00000100 00000001 00000000 00000001 eth1\n";
    EXPECT_EQ(PlatformUtilities::DefaultRouteInterfaces(ipv4, ipv6), (std::vector<std::string>{"eth0", "wlan0"}));
    EXPECT_TRUE(PlatformUtilities::DefaultRouteInterfaces("", "").empty());
    // Header lines and rows with too few columns are passed over without an error.
    EXPECT_TRUE(PlatformUtilities::DefaultRouteInterfaces("Iface Destination\nbroken line\n", "short\n").empty());
}
}  // namespace
