// The ad placements over a scripted ads service: loading by configuration, the states kept from the
// service's events and their analytics, the commands, and the image placement's content.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/VideoOfferAvailable.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/GameAds.h"
#include "Game/Services/OfflineAds.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Tests/ScriptedAds.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "TestSupport/TempDirectory.h"

namespace adplacementstests
{
using Game::AdPlacements;
using Game::OnlineServices;
using managed::Ref;
using managed::String;

Ref<String> Text(const std::string& text) { return String::FromUtf8(text); }

// PNG colour type 2 is RGB, so a row holds three samples per pixel: width 4 gives rows of 12
// bytes. Every sample is 200, which makes one flat grey picture of exactly the size asked for.
std::vector<uint8_t> FlatPng(int width, int height)
{
    imagefiles::PNGFileDescription png;
    png.width = width;
    png.height = height;
    png.colorType = 2;
    png.rows.assign(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width) * 3, 200));
    return imagefiles::WritePNGFile(png);
}

// Copies the data into a managed array. An empty vector gives an array of length 0, not a null
// reference; the image test covers those two inputs separately.
Ref<managed::Array<uint8_t>> Bytes(const std::vector<uint8_t>& data)
{
    Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(data.size()));
    std::copy(data.begin(), data.end(), bytes->Data());
    return bytes;
}

// One analytics event as the sender received it, flattened to standard strings so that a test can
// compare names and whole parameter maps directly.
struct Event
{
    std::string name;
    std::map<std::string, std::string> parameters;
};

// The ad state, the service, the analytics sender, the configuration and the progress store are
// all static, so tests share them. The constructor points them at this fixture and the destructor
// puts them back; a test that sets another static must have it undone there too.
class AdPlacementsTest : public ::testing::Test
{
protected:
    AdPlacementsTest()
    {
        gametest::StartGameScripts();
        // View counts are kept in this store. Opening it in the test's own folder lets counts
        // start from zero, so the first view reports "1".
        Game::ProgressStore::OpenStore(Text(m_Folder.File("progress.dat")));
        ads = managed::New<gametest::ScriptedAds>();
        // The fixture and the game hold the same object, so a test scripts answers through ads and
        // reads from ads->calls what the game asked.
        OnlineServices::ads = ads;
        auto config = Game::GameConfig::Current();
        config->AnalyticsEnabled = true;
        // The callable keeps a pointer to this fixture and writes into events, so it must not
        // outlive the fixture.
        Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
            this, [this](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
                Event event{name->ToUtf8(), {}};
                for (const auto& pair : *parameters)
                    event.parameters[pair.Key->ToUtf8()] = pair.Value->ToUtf8();
                events.push_back(event);
            });
    }
    // Runs before the members are destroyed, so the sender that points here is cleared while
    // events still exists, and the store is let go before m_Folder is.
    ~AdPlacementsTest() override
    {
        AdPlacements::Reset();
        OnlineServices::ads = nullptr;
        OnlineServices::ResetCallbacks();
        Game::AnalyticsReporter::sender = nullptr;
        auto config = Game::GameConfig::Current();
        config->AnalyticsEnabled = false;
        config->FlagA = false;
        config->FlagE = false;
        config->StringA = nullptr;
        Game::ProgressStore::Store = nullptr;
    }
    // Covers four of the six placements. The cooldown and extra placements are not asked, so false
    // says nothing about them.
    static bool AnyReady()
    {
        return AdPlacements::IsButtonVideoReady() || AdPlacements::IsOfferVideoReady() || AdPlacements::IsRewardedVideoReady() ||
               AdPlacements::IsImageAdReady();
    }

    testsupport::TempDirectory m_Folder;
    Ref<gametest::ScriptedAds> ads;
    std::vector<Event> events;
};

TEST_F(AdPlacementsTest, BeforeInitAndWithoutAServiceNothingIsReadyAndNothingIsAsked)
{
    EXPECT_FALSE(AnyReady());
    EXPECT_FALSE(AdPlacements::ShowPlacement(AdPlacements::get_OfferPlacement()));
    EXPECT_FALSE(AdPlacements::RefreshPlacement(AdPlacements::get_OfferPlacement()));
    EXPECT_FALSE(AdPlacements::TrackImageAdImpression());
    EXPECT_FALSE(AdPlacements::GetImageTexture());
    // The empty call list shows that the refusals above came from the game itself, before the
    // service was reached.
    EXPECT_TRUE(ads->calls.empty());

    // Init without a service must leave Initialized false. Otherwise the Init after the service
    // returns would count as a repeat and load nothing.
    OnlineServices::ads = nullptr;
    AdPlacements::Init();
    EXPECT_FALSE(AdPlacements::Initialized) << "a later Init with a service still sets up";
    EXPECT_FALSE(AdPlacements::ShowRewardedVideo());
    EXPECT_FALSE(AnyReady());
    OnlineServices::ads = ads;
    AdPlacements::Init();
    EXPECT_TRUE(AdPlacements::Initialized);
}

TEST_F(AdPlacementsTest, InitLoadsThePlacementsTheConfigurationEnablesOnce)
{
    struct Case
    {
        bool flagA;
        bool flagE;
        const char* stringA;
        // The complete expected call log, in order, so a missing, extra or reordered load fails
        // the case.
        std::vector<std::string> calls;
    };
    // With both flags off and no string, three placements load. Both flags together add two more
    // at the end; they are set only as a pair, so the case does not tell which flag loads which. A
    // non-null StringA drops time_offer_video from the start.
    const std::vector<Case> cases = {
        {false, false, nullptr, {"startSession", "createAd time_offer_video", "createAdWithRenderer image_banner", "createAd cooldown_video"}},
        {true, true, nullptr,
         {"startSession", "createAd time_offer_video", "createAdWithRenderer image_banner", "createAd cooldown_video",
          "createAd extra_interstitial", "createAd button_video"}},
        {false, false, "variant", {"startSession", "createAdWithRenderer image_banner", "createAd cooldown_video"}},
    };
    for (const Case& c : cases)
    {
        // Without the Reset, Init would do nothing from the second case on. The log is cleared
        // because all cases share one scripted service.
        AdPlacements::Reset();
        ads->calls.clear();
        auto config = Game::GameConfig::Current();
        config->FlagA = c.flagA;
        config->FlagE = c.flagE;
        config->StringA = c.stringA ? Text(c.stringA) : nullptr;
        AdPlacements::Init();
        // The repeat must add no calls, so startSession stays single in the log.
        AdPlacements::Init();
        EXPECT_EQ(ads->calls, c.calls) << c.flagA << c.flagE;
        // The number of states does not follow the configuration: six are kept even where only
        // three placements are created.
        EXPECT_EQ(AdPlacements::States->get_Count(), 6);
    }
}

TEST_F(AdPlacementsTest, NoPlacementIsReadyUntilTheServiceReportsState3)
{
    // Set before Init, but seen by the game only at Deliver, which hands over the pending answers.
    // That gap lets the test check the starting state first.
    ads->ready["time_offer_video"] = true;
    AdPlacements::Init();
    EXPECT_FALSE(AnyReady()) << "every placement starts in state 4";
    ads->Deliver();
    EXPECT_TRUE(AdPlacements::IsRewardedVideoReady());
    EXPECT_FALSE(AdPlacements::IsImageAdReady());
    EXPECT_EQ(Game::VideoOfferAvailable::PlacementState(Game::VideoOfferAvailable::Placement()), Game::VideoOfferAvailable::kAdReady)
        << "the level-complete offer follows a placement Init loads";
    // Raised directly, with no load behind it: state 3 makes the placement ready and a later 0
    // takes that back.
    OnlineServices::RaiseAdStateChanged(AdPlacements::get_OfferPlacement(), 3);
    EXPECT_TRUE(AdPlacements::IsOfferVideoReady());
    OnlineServices::RaiseAdStateChanged(AdPlacements::get_OfferPlacement(), 0);
    EXPECT_FALSE(AdPlacements::IsOfferVideoReady());
}

TEST_F(AdPlacementsTest, StatesAreCountedAndReportedAlsoForPlacementsOutsideTheSix)
{
    AdPlacements::Init();
    // Four changes give three events. State 1 counts a view and reports it, twice here, so the
    // count goes 1, 2. State 3 reports readiness with the count unchanged at 2, and state 4
    // reports nothing.
    OnlineServices::RaiseAdStateChanged(Text("elsewhere"), 1);
    OnlineServices::RaiseAdStateChanged(Text("elsewhere"), 1);
    OnlineServices::RaiseAdStateChanged(Text("elsewhere"), 3);
    OnlineServices::RaiseAdStateChanged(Text("elsewhere"), 4);
    EXPECT_FALSE(AdPlacements::States->ContainsKey(Text("elsewhere")));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "ad_view");
    EXPECT_EQ(events[0].parameters, (std::map<std::string, std::string>{{"placement", "elsewhere"}, {"count", "1"}}));
    EXPECT_EQ(events[1].parameters.at("count"), "2") << "each view raises the stored count by one";
    EXPECT_EQ(events[2].name, "ad_ready");
    EXPECT_EQ(events[2].parameters.at("count"), "2");

    OnlineServices::RaiseAdStateChanged(AdPlacements::get_ButtonPlacement(), 1);
    EXPECT_EQ(events.back().parameters.at("count"), "1") << "counts are per placement";
    EXPECT_EQ(Game::ProgressStore::GetInt(Text("ad_views_elsewhere"), 0, Game::ProgressStore::LocalStore, nullptr), 2);

    // The event list stays at four while the stored count still goes from 2 to 3.
    Game::GameConfig::Current()->AnalyticsEnabled = false;
    OnlineServices::RaiseAdStateChanged(Text("elsewhere"), 1);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(Game::ProgressStore::GetInt(Text("ad_views_elsewhere"), 0, Game::ProgressStore::LocalStore, nullptr), 3)
        << "views are counted with analytics off too";
}

TEST_F(AdPlacementsTest, CommandsAskTheServiceOnlyForKnownPlacements)
{
    AdPlacements::Init();
    // Drops the calls made by Init, so the list compared at the end holds commands only.
    ads->calls.clear();
    EXPECT_FALSE(AdPlacements::ShowPlacement(Text("unknown")));
    EXPECT_FALSE(AdPlacements::RefreshPlacement(Text("unknown")));
    EXPECT_FALSE(AdPlacements::HidePlacement(Text("unknown")));
    EXPECT_TRUE(ads->calls.empty());

    // Only offer_video gets a result. The button video is still asked for and appears in the log,
    // but its show answers false, and get_LastShowResult follows the latest show.
    ads->showResults["offer_video"] = 1;
    EXPECT_TRUE(AdPlacements::ShowPlacement(AdPlacements::get_OfferPlacement()));
    EXPECT_TRUE(AdPlacements::get_LastShowResult());
    EXPECT_FALSE(AdPlacements::ShowButtonVideo()) << "the service shows no ad for it";
    EXPECT_FALSE(AdPlacements::get_LastShowResult());
    EXPECT_TRUE(AdPlacements::RefreshPlacement(AdPlacements::get_CooldownPlacement()));
    EXPECT_FALSE(AdPlacements::TrackImageAdImpression()) << "the image is not ready";
    OnlineServices::RaiseAdStateChanged(AdPlacements::get_ImagePlacement(), 3);
    EXPECT_TRUE(AdPlacements::TrackImageAdImpression());
    AdPlacements::HideAndRefreshImageAd();
    AdPlacements::ClickImageAd();
    // The single trackEvent entry shows that the attempt made before the image was ready never
    // reached the service. Hide must come before refresh.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"show offer_video", "show button_video", "refresh cooldown_video",
                                                    "trackEvent image_banner 0", "hide image_banner", "refresh image_banner",
                                                    "handleClick image_banner"}));
}

TEST_F(AdPlacementsTest, TheImagePlacementTakesOnlyADecodableImageOfBoundedSize)
{
    AdPlacements::Init();
    Ref<Game::AdImage> image = AdPlacements::Image;
    ASSERT_TRUE(image);
    Ref<String> name = AdPlacements::get_ImagePlacement();
    ASSERT_TRUE(image->OnContent(name, Text("image/png"), Bytes(FlatPng(4, 2))));
    Ref<ZelvoEngine::Texture2D> first = AdPlacements::GetImageTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get_width(), 4);
    EXPECT_EQ(first->get_height(), 2);

    std::vector<uint8_t> png = FlatPng(3, 3);
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> claimsHuge = png;
    // Offset 16 follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type,
    // so it is the top byte of the big-endian width. Width 3 becomes 0x7f000003, about 2.1
    // billion, and a row size computed from it no longer fits in 32 bits.
    claimsHuge[16] = 0x7f;  // IHDR width beyond any bound
    struct Case
    {
        const char* what;
        Ref<String> name;
        const char* type;
        std::vector<uint8_t> bytes;
    };
    // The first two entries carry a good picture, so only the placement name or the type can be
    // the reason for refusal.
    const std::vector<Case> refused = {
        {"another placement", Text("menu"), "image/png", png},
        {"not an image type", name, "text/html", png},
        {"not an image", name, "image/png", std::vector<uint8_t>(64, 'x')},
        {"cut short", name, "image/png", truncated},
        {"too wide", name, "image/png", FlatPng(Game::AdImage::kMaxSide + 1, 1)},
        {"a size that overflows", name, "image/png", claimsHuge},
        {"empty", name, "image/png", {}},
        {"too many bytes", name, "image/png", std::vector<uint8_t>(Game::AdImage::kMaxBytes + 1, 0)},
    };
    for (const Case& c : refused)
    {
        EXPECT_FALSE(image->OnContent(c.name, Text(c.type), Bytes(c.bytes))) << c.what;
        // Compares the objects, not their sizes: a refused picture must not replace or rebuild the
        // texture already shown.
        EXPECT_EQ(AdPlacements::GetImageTexture().Get(), first.Get()) << c.what << ": the previous picture stays";
    }
    EXPECT_FALSE(image->OnContent(nullptr, Text("image/png"), Bytes(png)));
    EXPECT_FALSE(image->OnContent(name, Text("image/png"), nullptr));
}

TEST_F(AdPlacementsTest, TheImagePlacementIsReadyOnlyWhenItsRendererTookTheContent)
{
    // The service has an ad in both rounds; only the content differs. Three bytes that are no
    // image make the renderer answer false, and the placement stays not ready. After the refresh a
    // real 2 by 2 picture is accepted and it becomes ready.
    ads->ready["image_banner"] = true;
    ads->content = {'n', 'o', 't'};
    AdPlacements::Init();
    ads->Deliver();
    EXPECT_EQ(ads->rendered, std::vector<bool>{false});
    EXPECT_FALSE(AdPlacements::IsImageAdReady());
    ads->content = FlatPng(2, 2);
    AdPlacements::HideAndRefreshImageAd();
    ads->Deliver();
    EXPECT_EQ(ads->rendered, (std::vector<bool>{false, true}));
    EXPECT_TRUE(AdPlacements::IsImageAdReady());
}

TEST_F(AdPlacementsTest, WithoutTheCloudClientTheOfflineServiceAnswersNoAdAndNothingIsReady)
{
    // With no service set, Setup installs the offline one and also initialises the placements, so
    // the test makes no Init call of its own.
    OnlineServices::ads = nullptr;
    Game::GameAds::Setup();
    Ref<Game::OfflineAds> offline = managed::As<Game::OfflineAds>(OnlineServices::get_Ads());
    ASSERT_TRUE(offline);
    EXPECT_TRUE(AdPlacements::Initialized);
    std::vector<std::string> heard;
    // Added after Setup has already asked for the ads, yet it hears every answer, because the
    // offline service holds them until AnswerDue, called here by hand in place of the next frame.
    OnlineServices::add_AdStateChanged(OnlineServices::AdStateHandler::FromCallable(&heard, [&heard](Ref<String> placement, int32_t state) {
        heard.push_back(placement->ToUtf8() + " " + std::to_string(state));
    }));
    EXPECT_TRUE(heard.empty()) << "the answers come on the next frame";
    offline->AnswerDue();
    // One answer per placement loaded with both flags off, in load order, each with state 4.
    EXPECT_EQ(heard, (std::vector<std::string>{"time_offer_video 4", "image_banner 4", "cooldown_video 4"}));
    EXPECT_FALSE(AnyReady());
    EXPECT_FALSE(AdPlacements::ShowRewardedVideo());
    // A refresh queues a new answer, again state 4, so asking again does not make anything ready.
    AdPlacements::RefreshRewardedVideo();
    offline->AnswerDue();
    EXPECT_EQ(heard.back(), "time_offer_video 4");
    EXPECT_FALSE(AnyReady());
}

}  // namespace adplacementstests
