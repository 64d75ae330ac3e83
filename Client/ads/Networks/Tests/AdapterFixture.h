#pragma once
// What the adapters' tests share: a headless application on virtual time
// (whose root controller adapters present on), the five classes registered,
// every network fake and process-wide receiver forgotten between tests, and
// a delegate that writes down the adapter's reports.

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/Networks/AdNetworkClasses.h"
#include "Client/ads/ios/AdsSdkFactory.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Platform/ClassRegistry/ClassRegistry.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace adaptertest {

// Reports as "ready 1", "shown", "hidden 0", "click", "size 640x100".
class RecordingDelegate : public svc::ads::AdsSdkInterfaceDelegate
{
public:
    void onAdReady(bool ready) override { reports.push_back(std::string("ready ") + (ready ? "1" : "0")); }
    void onAdShown() override { reports.push_back("shown"); }
    void onAdHidden(bool completed) override { reports.push_back(std::string("hidden ") + (completed ? "1" : "0")); }
    void onClick() override { reports.push_back("click"); }
    void onAdSizeChanged(int width, int height) override
    {
        reports.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void onCachingRequest(const std::string& url, const std::string&) override { reports.push_back("cache " + url); }
    void onUrlOpenRequest(const std::string& url) override { reports.push_back("open " + url); }

    // The reports so far, cleared.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(reports);
        return taken;
    }

    std::vector<std::string> reports;
};

// An adapter made through its class by name, as the ads' bridge makes it, with its delegate.
struct Adapter
{
    std::shared_ptr<svc::ads::AdsSdkInterface> sdk;
    RecordingDelegate delegate;

    void load(const svc::ads::AdsSdkSettings& settings) { sdk->load(settings); }
    // As the bridge drops it.
    void drop()
    {
        if (sdk != nullptr)
            sdk->setDelegate(nullptr);
        sdk = nullptr;
    }
};

class AdapterFixture : public ::testing::Test
{
protected:
    AdapterFixture();
    ~AdapterFixture() override;

    // Null when no class of that network is registered.
    std::unique_ptr<Adapter> make(const std::string& network, bool banner);
    void advance(double seconds) { driver.Advance(seconds); }

    testsupport::UIDriver driver;
};

}
