// The video zone network's adapter against its fake: the first zone of the
// list, one configuration per process with every zone, readiness by zone,
// and the played ad's reports.

#include <gtest/gtest.h>

#include "Client/ads/Networks/Tests/AdapterFixture.h"
#include "Client/ads/Vireo/VireoSdk.h"
#include "Platform/AdNetworks/Vireo/Vireo.h"

namespace {

using adaptertest::AdapterFixture;

using VireoAdapterTest = AdapterFixture;

TEST_F(VireoAdapterTest, TheFirstAdapterConfiguresEveryZoneAndALaterOneOnAnActiveZoneIsReadyAtOnce)
{
    // Only z1 has an ad at first. z2 stays empty until later, which lets the test tell the two
    // zones apart.
    vireo::control::SetFill("z1", true);
    auto first = make("Vireo", true);
    first->load({{"appId", "app"}, {"zoneId", "z1, z2"}});
    // The blank after the comma is trimmed: "z1, z2" gives the adapter zone z1, while the
    // configuration below receives both names.
    EXPECT_EQ(static_cast<svc::ads::VireoSdk*>(first->sdk.get())->getZoneId(), "z1");
    const vireo::control::Configuration& configuration = vireo::control::GetConfiguration();
    EXPECT_EQ(configuration.count, 1);
    EXPECT_EQ(configuration.appId, "app");
    EXPECT_EQ(configuration.zoneIds, (std::vector<std::string>{"z1", "z2"}));
    EXPECT_TRUE(configuration.logging);
    advance(0.1);
    EXPECT_EQ(first->delegate.take(), std::vector<std::string>{"ready 1"});

    auto second = make("Vireo", false);
    second->load({{"appId", "other"}, {"zoneId", "z1"}});
    // No time passes between load and this check: z1 already has an ad, so the answer comes from
    // within load.
    EXPECT_EQ(second->delegate.take(), std::vector<std::string>{"ready 1"});
    auto third = make("Vireo", false);
    // The empty entry before the comma is skipped, which makes z2 this adapter's zone. z2 has no
    // ad yet, so load stays silent instead of reporting "ready 0".
    third->load({{"appId", "other"}, {"zoneId", ",z2"}});
    EXPECT_TRUE(third->delegate.take().empty());
    // Neither later load configured the network again, although both brought another appId.
    EXPECT_EQ(vireo::control::GetConfiguration().count, 1);

    // Availability goes to the adapters of its zone only.
    vireo::control::SetFill("z2", true);
    advance(0.1);
    EXPECT_EQ(third->delegate.take(), std::vector<std::string>{"ready 1"});
    EXPECT_TRUE(first->delegate.take().empty());
    third->sdk->poke();
    EXPECT_EQ(third->delegate.take(), std::vector<std::string>{"ready 1"});
}

TEST_F(VireoAdapterTest, MissingSettingsAreNotReady)
{
    // In turn: no appId, a zone list that holds nothing but blanks and a comma, and no zone list.
    for (const svc::ads::AdsSdkSettings& settings :
         {svc::ads::AdsSdkSettings{{"zoneId", "z1"}}, svc::ads::AdsSdkSettings{{"appId", "a"}, {"zoneId", " , "}},
          svc::ads::AdsSdkSettings{{"appId", "a"}}})
    {
        auto adapter = make("Vireo", false);
        adapter->load(settings);
        EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});
    }
    // Bad settings must not use up the one configuration of the process, or a later good adapter
    // could not set its zones.
    EXPECT_EQ(vireo::control::GetConfiguration().count, 0);
}

TEST_F(VireoAdapterTest, APlayedAdIsShownThenHiddenAndADroppedAdapterHearsNothing)
{
    vireo::control::SetFill("z1", true);
    auto adapter = make("Vireo", false);
    adapter->load({{"appId", "app"}, {"zoneId", "z1"}});
    advance(0.1);
    // Drops the "ready 1" of the load, so the next take holds only what the show reports.
    adapter->delegate.take();
    adapter->sdk->present();
    advance(0.1);
    EXPECT_EQ(vireo::control::GetPlayingZone(), "z1");
    vireo::control::FinishAd();
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"shown", "hidden 1"}));

    adapter->sdk->present();
    advance(0.1);
    adapter->sdk->dismiss();
    // Ending the ad through dismiss gives the same reports as the network's own finish above.
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"shown", "hidden 1"}));

    // The adapter object stays alive here, so the silence below comes from clearing the delegate
    // and not from destroying the adapter.
    adapter->sdk->setDelegate(nullptr);
    vireo::control::SetFill("z1", false);
    advance(0.1);
    EXPECT_TRUE(adapter->delegate.take().empty());
}

}
