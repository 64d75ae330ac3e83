/*
 * Fixes the surroundings that the age dialog and its service read, so that ages, frames and events
 * come out the same on each run. SetUp builds on the views fixture and TearDown undoes the global
 * settings before handing back to it. Derived fixtures must therefore call both, the base SetUp
 * first and the base TearDown last.
 */
#pragma once
// The age query's world: the views fixture plus a fixed wall clock and time
// zone, the dialog's images in the bundle, a registry folder and a recorder
// of analytics events.

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include "Client/identity/views/AgeQueryMetrics.h"
#include "Client/identity/views/Tests/ViewsFixture.h"
#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/util/RegistryKey.h"

namespace viewstest {

// Milliseconds since the epoch. An inline function's static is one variable for the whole program,
// so the clock source and setNow share it.
inline int64_t& fixedWallClock()
{
    static int64_t millis = 0;
    return millis;
}

// Listens from construction to destruction, so events sent before it exists are missed. The lock
// covers the append only; tests read the list directly.
class EventRecorder : public lang::analytics::Listener
{
public:
    EventRecorder() { lang::analytics::addListener(this); }
    ~EventRecorder() override { lang::analytics::removeListener(this); }
    void onEvent(const lang::analytics::Event& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        events.emplace_back(event.name, event.parameters);
    }
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;

private:
    std::mutex m_mutex;
};

class AgeQueryTest : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        setTimeZone("UTC");
        // 10 June 2015, 12:00 UTC.
        setNow(2015, 6, 10, 12);
        // The source reads the variable on each call, so a later setNow moves the time without
        // installing it again.
        lang::setWallClockSource([]() { return fixedWallClock(); });
        // Tablet scaling changes shared metrics, which would otherwise leak from one test into the
        // next.
        svc::resetAgeQueryMetrics();
        // The image sizes feed the layout: the frames expected in the dialog tests, such as 60 x
        // 30 date buttons, follow from them.
        writeImage("vantordata/images/agequery/agequery_background", 300, 400);
        writeImage("vantordata/images/agequery/agequery_dmy_button", 60, 30);
        writeImage("vantordata/images/agequery/agequery_done_button", 100, 40);
        writeImage("vantordata/images/agequery/agequery_close_button", 20, 20);
        writeImage("vantordata/images/agequery/agequery_radio_button_off", 16, 16);
        writeImage("vantordata/images/agequery/agequery_radio_button_on", 16, 16);
        io::setAppDataPath(m_bundle.Path());
        util::setRegistryKey(std::vector<unsigned char>(32, 7));
    }

    void TearDown() override
    {
        util::setRegistryKey({});
        io::setAppDataPath(".");
        advertising::SetAdvertisingState(advertising::AdvertisingState());
        lang::setWallClockSource(nullptr);
        svc::resetAgeQueryMetrics();
        unsetenv("TZ");
        tzset();
        ViewsTest::TearDown();
    }

    static void setTimeZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // tzset makes the C library take up the changed variable.
        tzset();
    }

    // An instant given in UTC.
    static void setNow(int year, int month, int day, int hour)
    {
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        // timegm reads the fields as UTC whatever TZ says, so the instant is the same after
        // setTimeZone.
        fixedWallClock() = static_cast<int64_t>(timegm(&utc)) * 1000;
    }
};

}
