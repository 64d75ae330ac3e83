/*
 * Drives the location service from below: fixes and failures are put into the platform manager
 * that the service owns, and what comes out is read from its status, its last position and a
 * listener's log. The path is platform manager, then pf::LocationManager, then pf::Location, then
 * the listeners. Messages with no listener callback, such as a region that could not be monitored,
 * are read from the collected console log instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Location/LocationManager.h"
#include "Quillon/source/pf/Location.h"
#include "Quillon/source/pf/LocationManager.h"
#include "TestSupport/QuillonLog/LogCollector.h"

namespace {

location::Location fixAt(double latitude, double longitude)
{
    location::Location fix;
    fix.latitude = latitude;
    fix.longitude = longitude;
    return fix;
}

}

// Turns each callback into one line of text, so a single comparison checks content and order
// together. std::to_string writes six decimals, hence "at 60.250000,24.500000" for a fix at 60.25,
// 24.5.
struct PositionLog : pf::LocationListener
{
    void onLocationAccessDenied() override { events.push_back("denied"); }
    void onLocationUpdated(const pf::GeoCoordinate& at) override
    {
        events.push_back("at " + std::to_string(at.latitude) + "," + std::to_string(at.longitude));
    }
    void onRegionEntered(const pf::Region& region) override { events.push_back("enter " + std::to_string(region.identifier)); }
    void onRegionExited(const pf::Region& region) override { events.push_back("exit " + std::to_string(region.identifier)); }
    std::vector<std::string> events;
};

TEST(PfLocation, UnknownUntilTheFirstFixThenReportedToEveryListener)
{
    pf::Location service(0.5f, 1);
    // 1000 is outside the range of both latitude and longitude, so it can't be mistaken for a real
    // position.
    EXPECT_EQ(service.getCurrentLocation().latitude, 1000.0);
    EXPECT_EQ(service.getCurrentLocation().longitude, 1000.0);
    EXPECT_EQ(service.getStatus(), 0);
    PositionLog first;
    PositionLog second;
    service.addListener(&first);
    service.addListener(&second);
    service.startUpdating();
    service.getManager()->platformManager().DeliverFix(fixAt(60.25, 24.5));
    EXPECT_EQ(service.getStatus(), 1);
    EXPECT_EQ(first.events, std::vector<std::string>{"at 60.250000,24.500000"});
    EXPECT_EQ(second.events, first.events);
    service.stopUpdating();
    EXPECT_EQ(service.getStatus(), 0);
    // Stopping resets the status but keeps the last position, so a caller must read the status to
    // know whether the position is current.
    EXPECT_EQ(service.getCurrentLocation().latitude, 60.25);
}

TEST(PfLocation, DistanceFilterAndAccuracyLevels)
{
    struct FilterCase
    {
        float metres;
        double platform;
    };
    // Filters of 0.5 and -3 metres both become the platform's "no filter" value, while 1.0 and
    // 250.0 are passed on as they are.
    for (const FilterCase& c : {FilterCase{0.5f, location::kDistanceFilterNone}, FilterCase{1.0f, 1.0},
                                FilterCase{250.0f, 250.0}, FilterCase{-3.0f, location::kDistanceFilterNone}})
    {
        pf::LocationManager manager(c.metres, 1, nullptr);
        EXPECT_EQ(manager.platformManager().GetDistanceFilter(), c.platform) << c.metres;
    }
    EXPECT_EQ(pf::LocationManager::accuracyFor(0), location::kAccuracyKilometer);
    EXPECT_EQ(pf::LocationManager::accuracyFor(1), location::kAccuracyHundredMeters);
    EXPECT_EQ(pf::LocationManager::accuracyFor(2), location::kAccuracyBest);
    // A level outside 0 to 2 falls back to the hundred metre accuracy, the same as level 1.
    EXPECT_EQ(pf::LocationManager::accuracyFor(5), location::kAccuracyHundredMeters);
}

TEST(PfLocation, RegionsTravelByTheirDecimalIdentifier)
{
    pf::Region region;
    region.identifier = 42;
    region.center = pf::GeoCoordinate{60.0, 25.0};
    region.radius = 150;
    const location::CircularRegion platform = pf::LocationManager::toCLRegion(&region);
    EXPECT_EQ(platform.identifier, "42");
    EXPECT_EQ(platform.radius, 150.0);
    EXPECT_EQ(pf::LocationManager::toRegion(platform).identifier, 42);
    // 2^33 needs more than 32 bits and does not come back from the round trip unchanged, so
    // identifiers have to stay small for a crossing to be matched to its region.
    region.identifier = int64_t(1) << 33;
    EXPECT_NE(pf::LocationManager::toRegion(pf::LocationManager::toCLRegion(&region)).identifier, region.identifier);
}

TEST(PfLocation, RegionCrossingsAndTheConsoleCount)
{
    pf::Location service(1.0f, 2);
    PositionLog log;
    service.addListener(&log);
    std::vector<pf::Region> regions;
    // Identifiers run from 1 to 30 while the centres start at longitude 0, so the region at
    // longitude 3 is number 4. One degree on the equator is about 111 km, so circles of 1000 m do
    // not overlap.
    for (int i = 0; i < 30; ++i)
        regions.push_back(pf::Region{i + 1, pf::GeoCoordinate{0.0, i * 1.0}, 1000});
    testsupport::LogCollector console;
    service.startMonitoringForRegions(regions);
    EXPECT_TRUE(console.contains("startMonitoringForRegions: number of regions to monitor: 30"));
    // Only 20 of the 30 are monitored. The first one past that limit, number 21, is reported as
    // failed on the console.
    EXPECT_EQ(service.numOfMonitoredRegions(), 20);
    EXPECT_TRUE(console.contains("monitoringDidFailForRegion: 21"));

    service.getManager()->platformManager().DeliverFix(fixAt(0.0, 3.0));
    service.getManager()->platformManager().DeliverFix(fixAt(0.0, 3.5));
    // 3.0 is the centre of region 4, and 3.5 is about 55 km from its nearest centres, so it leaves
    // 4 and enters nothing. There are no "at" lines because startUpdating was not called.
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter 4", "exit 4"}));
    service.stopMonitoringAllRegions();
    EXPECT_EQ(service.numOfMonitoredRegions(), 0);
    EXPECT_TRUE(console.contains("stopMonitoringAllRegions"));
}

TEST(PfLocation, ADenialStopsUpdatesAndOtherErrorsOnlyReachTheConsole)
{
    pf::Location service(1.0f, 1);
    PositionLog log;
    service.addListener(&log);
    service.startUpdating();
    service.getManager()->platformManager().DeliverFix(fixAt(1.0, 1.0));
    testsupport::LogCollector console;
    // An unknown location is treated as passing: updates go on, but the status drops to 0 until
    // there is a position again.
    service.getManager()->platformManager().DeliverFailure(location::kErrorLocationUnknown, "no fix");
    EXPECT_TRUE(service.getManager()->platformManager().IsUpdating());
    EXPECT_EQ(service.getStatus(), 0);
    service.getManager()->platformManager().DeliverFailure(location::kErrorDenied, "denied by the user");
    EXPECT_FALSE(service.getManager()->platformManager().IsUpdating());
    EXPECT_TRUE(console.contains("Error: denied by the user"));
    // Just the last event is compared, as the fix delivered earlier has left its own line in the
    // log.
    EXPECT_EQ(log.events.back(), "denied");

    // Without an owner a denial only stops the updates.
    pf::LocationManager alone;
    alone.startUpdating();
    alone.platformManager().DeliverFailure(location::kErrorDenied, "denied");
    EXPECT_FALSE(alone.platformManager().IsUpdating());
    EXPECT_EQ(alone.getStatus(), 0);
}
