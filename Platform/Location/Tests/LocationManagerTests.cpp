#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Location/LocationManager.h"

namespace {

struct ManagerLog : location::LocationManagerDelegate
{
    void DidUpdateLocation(const location::Location& fix, const location::Location&) override
    {
        events.push_back("fix " + std::to_string(fix.latitude));
    }
    void DidFail(int code, const std::string&) override { events.push_back("fail " + std::to_string(code)); }
    void DidEnterRegion(const location::CircularRegion& region) override { events.push_back("enter " + region.identifier); }
    void DidExitRegion(const location::CircularRegion& region) override { events.push_back("exit " + region.identifier); }
    void MonitoringDidFail(const location::CircularRegion& region, int) override
    {
        events.push_back("no monitoring " + region.identifier);
    }
    std::vector<std::string> events;
};

location::Location at(double latitude, double longitude)
{
    location::Location fix;
    fix.latitude = latitude;
    fix.longitude = longitude;
    return fix;
}

}

TEST(LocationManager, FixesPassTheDistanceFilterAndCrossRegions)
{
    location::LocationManager manager;
    ManagerLog log;
    manager.SetDelegate(&log);
    manager.SetDistanceFilter(1000.0);
    manager.DeliverFix(at(10.0, 10.0));  // not updating: only crossings count
    manager.StartUpdatingLocation();
    manager.StartMonitoringForRegion({"home", 60.0, 25.0, 500.0}, location::kAccuracyHundredMeters);
    manager.DeliverFix(at(60.0, 25.0));
    manager.DeliverFix(at(60.001, 25.0));  // about 111 m: filtered, still inside
    manager.DeliverFix(at(61.0, 25.0));
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter home", "fix 60.000000", "exit home", "fix 61.000000"}));
    EXPECT_NEAR(location::LocationManager::DistanceBetween(0, 0, 1, 0), 111195.0, 1.0);
}

TEST(LocationManager, MonitorsAtMostTwentyRegions)
{
    location::LocationManager manager;
    ManagerLog log;
    manager.SetDelegate(&log);
    for (int i = 0; i < 22; ++i)
        manager.StartMonitoringForRegion({std::to_string(i), 0.0, 0.0, 10.0}, location::kAccuracyHundredMeters);
    EXPECT_EQ(manager.GetMonitoredRegions().size(), 20u);
    EXPECT_EQ(log.events, (std::vector<std::string>{"no monitoring 20", "no monitoring 21"}));
}
