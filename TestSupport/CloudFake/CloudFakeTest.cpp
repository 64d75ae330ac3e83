#include "TestSupport/CloudFake/CloudFakeTest.h"

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "Client/core/Cloud.h"
#include "Client/core/HttpClient.h"
#include "Client/core/PostCallback.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/pf/KeychainAccessController.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"

namespace testsupport {

namespace {

std::atomic<int64_t> g_monotonic(0);
std::atomic<int64_t> g_wall(0);

int64_t testMonotonic()
{
    return g_monotonic.load();
}

int64_t testWall()
{
    return g_wall.load();
}

}

CloudFakeTest::CloudFakeTest()
{
    uikit::SetApplicationHome(home.Path());
    ::mkdir(documentsPath().c_str(), 0700);
    ::mkdir(home.File("Caches").c_str(), 0700);
    io::setAppDataPath(documentsPath());
    io::setCachePath(home.File("Caches") + "/");
    util::setRegistryKey(std::vector<unsigned char>(32, 0x5A));
    pf::KeychainAccessController::sharedKeychainBindingsController().forgetBufferedValues();
    net::setExtraTrustedCAFile(TestCertificates::instance().caFile());
    svc::Cloud::setNetworkTimeout(5000);

    g_monotonic = 1000000;
    g_wall = 1700000000000;
    lang::setMonotonicClockSource(&testMonotonic);
    lang::setWallClockSource(&testWall);
    drainEvents();
    svc::removeCallbackOwner(nullptr);
    svc::Cloud::onResume();
}

CloudFakeTest::~CloudFakeTest()
{
    svc::removeCallbackOwner(nullptr);
    drainEvents();
    lang::setMonotonicClockSource(nullptr);
    lang::setWallClockSource(nullptr);
    svc::HttpClient::setDefaultTimeout(0);
    // The 5 s time-out left behind could fail a later test's handshake on a loaded machine.
    svc::Cloud::setNetworkTimeout(0);
    net::setExtraTrustedCAFile("");
    pf::KeychainAccessController::sharedKeychainBindingsController().forgetBufferedValues();
    util::setRegistryKey({});
    io::setCachePath("");
    io::setAppDataPath(".");
    uikit::SetApplicationHome("");
}

void CloudFakeTest::advanceClocks(int64_t millis)
{
    g_monotonic += millis;
    g_wall += millis;
}

int64_t CloudFakeTest::monotonicNow()
{
    return g_monotonic.load();
}

int64_t CloudFakeTest::wallNow()
{
    return g_wall.load();
}

void CloudFakeTest::pump(int64_t millis)
{
    advanceClocks(millis);
    svc::Cloud::update();
}

void CloudFakeTest::pumpFor(double seconds)
{
    for (double done = 0; done < seconds; done += 0.2)
        pump(200);
}

void CloudFakeTest::drainEvents()
{
    for (int i = 0; i < 3; ++i)
        lang::event::process(1000000.0f);
}

void CloudFakeTest::pumpOnce()
{
    svc::Cloud::update();
    std::this_thread::yield();
}

std::string CloudFakeTest::documentsPath() const
{
    return home.File("Documents");
}

}
