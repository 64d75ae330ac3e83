/*
 * Tests which view ViewFactory makes for an ad's parameters, where it places rich-media frames,
 * how RendererView fetches a creative and hands it to a callback, and how
 * DefaultTrackingEventSender sends its requests. The factory tests install makers that return
 * StandInView objects, which keep the arguments they were given so that a test can read the choice
 * back. The renderer and tracking tests fetch from the fixture's loopback server. View reports
 * arrive through the event loop, so a test pumps events before it reads the recording listener,
 * while tracking results are read from the captured log and the server's request counts.
 */
#include <gtest/gtest.h>

#include "Client/ads/Ad.h"
#include "Client/ads/AdsSdkView.h"
#include "Client/ads/Config.h"
#include "Client/ads/RendererView.h"
#include "Client/core/ContentCache.h"
#include "Client/ads/RichMediaView.h"
#include "Client/ads/VideoView.h"
#include "Client/ads/Tests/AdsFixture.h"
#include "Client/ads/Tests/RecordingViewListener.h"
#include "Client/ads/TrackingEventSender.h"
#include "Client/ads/ViewFactory.h"
#include "tools/Writers/Images/ImageFileWriters.h"

using svc::ads::Ad;
using svc::ads::AdParameters;
using svc::ads::View;
using svc::ads::ViewFactory;
using testsupport::LoopbackReply;

namespace adstest {

// A view of one of the kinds made above this library, as their makers would give it.
class StandInView : public View
{
public:
    // Only the kind is set here. The makers fill in the other fields they were given afterwards,
    // and the rest keep their defaults.
    StandInView(svc::ads::ViewListener* listener, const std::string& kind) : View(listener), kind(kind) {}
    void load(const Parameters&) override {}
    bool show() override { return false; }
    bool hide() override { return false; }
    bool isVisible() override { return false; }
    void unload() override {}
    bool isLoading() override { return false; }

    std::string kind;
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 0;
    svc::ContentCache* cache = nullptr;
    std::string placement;
};

// One row of two RGB pixels, red then green: 2 pixels of 3 bytes make the 6 bytes of the row.
std::vector<uint8_t> tinyPNG()
{
    imagefiles::PNGFileDescription png;
    png.width = 2;
    png.height = 1;
    png.colorType = 2;
    png.rows = {{255, 0, 0, 0, 255, 0}};
    return imagefiles::WritePNGFile(png);
}

}

using adstest::StandInView;

// Puts the recording makers into the factory before each test and takes them out after it. The
// setters are static, so the makers belong to the process and not to this object.
class ViewFactoryTest : public adstest::AdsFixture
{
protected:
    ViewFactoryTest() : config(identity.get())
    {
        ViewFactory::setRichMediaViewMaker([](svc::ads::ViewListener* listener, int x, int y, int w, int h, float scale) {
            auto* view = new StandInView(listener, "rich-media");
            view->x = x;
            view->y = y;
            view->width = w;
            view->height = h;
            view->scale = scale;
            return view;
        });
        ViewFactory::setVideoViewMaker([](svc::ads::ViewListener* listener, svc::ContentCache* cache) {
            auto* view = new StandInView(listener, "video");
            view->cache = cache;
            return view;
        });
        ViewFactory::setAdsSdkViewMaker(
            [](svc::ads::ViewListener* listener, const std::string& placement, svc::ContentCache* cache) {
                auto* view = new StandInView(listener, "sdk");
                view->placement = placement;
                view->cache = cache;
                return view;
            });
    }
    ~ViewFactoryTest() override
    {
        ViewFactory::setRichMediaViewMaker(nullptr);
        ViewFactory::setVideoViewMaker(nullptr);
        ViewFactory::setAdsSdkViewMaker(nullptr);
    }

    // The kind of view made for the parameters ("renderer", a stand-in's kind, or "" for none).
    std::string kindFor(const AdParameters& params, bool withRenderer, int width = 0, int height = 0)
    {
        Ad ad;
        ad.params = params;
        ad.width = width;
        ad.height = height;
        // The renderer is what separates the first two rows of the case table: the same image
        // banner becomes a RendererView with one and a rich-media view without.
        if (withRenderer)
            ad.renderer = [](const std::string&, const std::string&, const std::vector<unsigned char>&) { return true; };
        lang::Ptr<View> view = ViewFactory::createView("p", &listener, ad, config, cache);
        if (view == nullptr)
            return "";
        if (dynamic_cast<svc::ads::RendererView*>(view.get()) != nullptr)
            return "renderer";
        return static_cast<StandInView*>(view.get())->kind;
    }

    // The cast is unchecked, so the parameters must lead to the rich-media maker. When no view is
    // made the result is null, which the caller has to test for.
    lang::Ptr<StandInView> richMediaFor(const AdParameters& params, int x, int y, int width, int height)
    {
        Ad ad;
        ad.params = params;
        ad.x = x;
        ad.y = y;
        ad.width = width;
        ad.height = height;
        return static_cast<StandInView*>(ViewFactory::createView("p", &listener, ad, config, cache));
    }

    svc::ads::Config config;
    adstest::RecordingViewListener listener;
    svc::ContentCache* cache = reinterpret_cast<svc::ContentCache*>(0x10);
};

TEST_F(ViewFactoryTest, TheAdsParametersChooseTheView)
{
    struct Case
    {
        AdParameters params;
        bool renderer;
        int width, height;
        std::string kind;
    };
    // A rich-media banner needs a size, either the placement's own or the width and height
    // parameters, and with neither it gets no view; an interstitial needs none. An expandable ad
    // is taken as inline rich media but not as video, and an SDK ad needs its sdkConfig. The last
    // row has a renderer and a size but no type, and still gets nothing.
    const std::vector<Case> cases = {
        {{{"type", "ad"}, {"adType", "banner"}, {"contentType", "image"}}, true, 0, 0, "renderer"},
        {{{"type", "ad"}, {"adType", "banner"}, {"contentType", "image"}}, false, 320, 50, "rich-media"},
        {{{"type", "ad"}, {"adType", "banner"}, {"contentType", "rich-media"}, {"width", "320"}, {"height", "50"}},
         false, 0, 0, "rich-media"},
        {{{"type", "ad"}, {"adType", "banner"}, {"contentType", "rich-media"}}, false, 0, 0, ""},
        {{{"type", "ad"}, {"adType", "interstitial"}, {"contentType", "rich-media"}}, false, 0, 0, "rich-media"},
        {{{"type", "ad"}, {"adType", "expandable"}, {"contentType", "inline-rich-media"}}, true, 320, 50, "rich-media"},
        {{{"type", "ad"}, {"adType", "expandable"}, {"contentType", "video"}}, false, 0, 0, ""},
        {{{"type", "ad"}, {"adType", "interstitial"}, {"contentType", "vast"}}, true, 0, 0, "video"},
        {{{"type", "otherSDK"}, {"adType", "banner"}, {"sdkConfig", "{}"}}, false, 0, 0, "sdk"},
        {{{"type", "otherSDK"}, {"adType", "banner"}}, false, 0, 0, ""},
        {{{"adType", "banner"}, {"contentType", "image"}}, true, 320, 50, ""},
    };
    for (const Case& c : cases)
    {
        // The failure line of an earlier row would otherwise still be there when a row that does
        // make a view is checked.
        log.clear();
        EXPECT_EQ(kindFor(c.params, c.renderer, c.width, c.height), c.kind) << svc::ads::jsonObjectText(c.params);
        // The failure is logged exactly when no view comes back, so both directions are checked.
        EXPECT_EQ(log.contains("Failed to create view for p"), c.kind.empty()) << svc::ads::jsonObjectText(c.params);
    }
}

TEST_F(ViewFactoryTest, TheOwnViewsAreMadeUnlessAMakerMakesNone)
{
    ViewFactory::setRichMediaViewMaker(nullptr);
    ViewFactory::setVideoViewMaker(nullptr);
    ViewFactory::setAdsSdkViewMaker(nullptr);
    // The real VideoView subscribes to its cache while it is being constructed, so the fixture's
    // bare address cannot be used here.
    lang::Ptr<svc::ContentCache> shared = new svc::ContentCache("videos", 1 << 20);
    auto made = [&](const AdParameters& params) {
        Ad ad;
        ad.params = params;
        return lang::Ptr<View>(ViewFactory::createView("p", &listener, ad, config, shared.get()));
    };
    const lang::Ptr<View> rich = made({{"type", "ad"}, {"adType", "interstitial"}, {"contentType", "rich-media"}});
    EXPECT_NE(dynamic_cast<svc::ads::RichMediaView*>(rich.get()), nullptr);
    const lang::Ptr<View> video = made({{"type", "ad"}, {"adType", "interstitial"}, {"contentType", "video"}});
    EXPECT_NE(dynamic_cast<svc::ads::VideoView*>(video.get()), nullptr);
    const lang::Ptr<View> sdk = made({{"type", "otherSDK"}, {"adType", "banner"}, {"sdkConfig", "{}"}});
    EXPECT_NE(dynamic_cast<svc::ads::AdsSdkView*>(sdk.get()), nullptr);
    // An image banner with a renderer goes through no maker, so clearing the makers leaves its
    // result as it was.
    EXPECT_EQ(kindFor({{"type", "ad"}, {"adType", "banner"}, {"contentType", "image"}}, true), "renderer");

    // A maker that is set but returns null has the last word: the factory does not fall back to
    // its own view, and the call counts as failed.
    ViewFactory::setRichMediaViewMaker([](svc::ads::ViewListener*, int, int, int, int, float) { return nullptr; });
    ViewFactory::setVideoViewMaker([](svc::ads::ViewListener*, svc::ContentCache*) { return nullptr; });
    ViewFactory::setAdsSdkViewMaker([](svc::ads::ViewListener*, const std::string&, svc::ContentCache*) { return nullptr; });
    log.clear();
    EXPECT_EQ(kindFor({{"type", "ad"}, {"adType", "interstitial"}, {"contentType", "rich-media"}}, false), "");
    EXPECT_EQ(kindFor({{"type", "ad"}, {"adType", "interstitial"}, {"contentType", "video"}}, false), "");
    EXPECT_EQ(kindFor({{"type", "otherSDK"}, {"adType", "banner"}, {"sdkConfig", "{}"}}, false), "");
    EXPECT_TRUE(log.contains("Failed to create view for p"));
}

TEST_F(ViewFactoryTest, TheOtherViewsGetTheSharedCacheAndThePlacement)
{
    Ad ad;
    ad.params = {{"type", "otherSDK"}, {"adType", "interstitial"}, {"sdkConfig", "{}"}};
    // The name passed first to createView is what the SDK maker receives as its placement, here
    // "games" instead of the "p" used elsewhere.
    lang::Ptr<View> sdk = ViewFactory::createView("games", &listener, ad, config, cache);
    EXPECT_EQ(static_cast<StandInView*>(sdk.get())->placement, "games");
    EXPECT_EQ(static_cast<StandInView*>(sdk.get())->cache, cache);
    EXPECT_EQ(sdk->listener, &listener);
}

TEST_F(ViewFactoryTest, RichMediaFramesFollowTheScreenDensityOrThePlacementSize)
{
    setScreen(960, 640, 2.0, uikit::kInterfaceOrientationLandscapeRight);
    // The new screen is set and the state that Config shares across the process is reset before
    // dense is built. The fixture's own config was made before either step.
    svc::ads::Config::resetProcessState();
    svc::ads::Config dense(identity.get());
    const AdParameters banner = {
        {"type", "ad"}, {"adType", "banner"}, {"contentType", "rich-media"}, {"width", "320"}, {"height", "50"}};
    Ad corner;
    corner.params = banner;
    // With no position the banner sits in the top right corner. At density 2 its 320 by 50 becomes
    // 640 by 100, and the screen is 960 * 2 = 1920 wide, so x is 1920 - 640 = 1280.
    const ViewFactory::Frame top = ViewFactory::richMediaFrame(corner, dense);
    EXPECT_EQ(top.x, dense.getScreenWidth() - 640);
    EXPECT_EQ(top.x, 1280);
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(top.width, 640);
    EXPECT_EQ(top.height, 100);
    EXPECT_EQ(top.scale, 1.0f);

    Ad centred;
    centred.params = banner;
    centred.x = 400;
    centred.y = 300;
    // A given position is the centre of the frame: 400 - 640 / 2 = 80 and 300 - 100 / 2 = 250.
    const ViewFactory::Frame middle = ViewFactory::richMediaFrame(centred, dense);
    EXPECT_EQ(middle.x, 80);
    EXPECT_EQ(middle.y, 250);

    Ad sized;
    sized.params = {{"width", "320"}, {"height", "40"}};
    sized.width = 640;
    sized.height = 100;
    // With a placement size the scale comes from the widths, 640 / 320 = 2. The heights would give
    // 100 / 40 = 2.5, which is not used.
    EXPECT_EQ(ViewFactory::richMediaFrame(sized, dense).scale, 2.0f);
    // A width of zero offers no ratio, so the scale stays at 1.
    sized.params = {{"width", "0"}, {"height", "40"}};
    EXPECT_EQ(ViewFactory::richMediaFrame(sized, dense).scale, 1.0f);

    // Sizes from the ad's data that no screen has are taken as none.
    Ad huge;
    // These are the two ends of the 32-bit range, which could not be multiplied by the density
    // without overflowing.
    huge.params = {{"width", "2147483647"}, {"height", "-2147483648"}};
    const ViewFactory::Frame none = ViewFactory::richMediaFrame(huge, dense);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);

    // The same banner through createView, now with the fixture's config instead of dense, must
    // reach the maker with the frame worked out above.
    lang::Ptr<StandInView> view = richMediaFor(banner, 400, 300, 0, 0);
    // An assertion and not an expectation, because the lines below would follow a null pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->x, 80);
    EXPECT_EQ(view->width, 640);
}

// Drives one RendererView named "banner" whose callback notes each drawing and answers with
// accept, so a test can play a renderer that refuses.
class RendererViewTest : public adstest::AdsFixture
{
protected:
    RendererViewTest()
    {
        view = new svc::ads::RendererView(&listener, [this](const std::string& name, const std::string& mime,
                                                             const std::vector<unsigned char>& data) {
            drawn.push_back({name, mime, std::string(data.begin(), data.end())});
            return accept;
        },
                                          "banner");
    }

    // The reply is labelled application/octet-stream whatever the name, so an image type seen by
    // the renderer must come from the extension and not from the response header.
    std::string host(const std::string& name, const std::string& bytes, int status = 200)
    {
        LoopbackReply reply = LoopbackReply::text(status, bytes);
        reply.contentType = "application/octet-stream";
        fake.server().route("GET", "/creatives/" + name, std::vector<LoopbackReply>{reply});
        return fake.url("/creatives/" + name);
    }

    // The expected count covers all reports since the fixture was made, so a test with several
    // loads passes 1, 2, 3 and so on. A timeout marks the test as failed but returns only from
    // this helper; the caller goes on.
    void loadAndSettle(const std::string& content, size_t reportsExpected = 1)
    {
        view->load({{"content", content}});
        ASSERT_TRUE(pumpUntil([&]() { return listener.reports.size() >= reportsExpected; }));
    }

    struct Drawn
    {
        std::string name, mime, bytes;
    };

    // Declared before the view, so it is destroyed after it and stays valid for as long as the
    // fixture's view can report.
    adstest::RecordingViewListener listener;
    lang::Ptr<svc::ads::RendererView> view;
    std::vector<Drawn> drawn;
    bool accept = true;
};

TEST_F(RendererViewTest, TheCreativeGoesToTheRendererWithItsType)
{
    const std::vector<uint8_t> png = adstest::tinyPNG();
    const std::string url = host("ad.png", std::string(png.begin(), png.end()));
    // Only the banner form of an image ad is accepted; the same image as an interstitial is
    // refused.
    EXPECT_TRUE(view->canLoad({{"type", "ad"}, {"adType", "banner"}, {"contentType", "image"}}));
    EXPECT_FALSE(view->canLoad({{"type", "ad"}, {"adType", "interstitial"}, {"contentType", "image"}}));
    view->load({{"content", url}});
    // Checked before events are pumped: the view counts as loading as soon as load returns.
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(pumpUntil([&]() { return !listener.reports.empty(); }));
    // Guards the indexing below, and shows that one load draws once.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].name, "banner");
    EXPECT_EQ(drawn[0].mime, "image/png");
    EXPECT_EQ(drawn[0].bytes, std::string(png.begin(), png.end()));
    EXPECT_EQ(listener.states(), (std::vector<svc::Ads::State>{svc::Ads::Ready}));
    EXPECT_EQ(listener.reports[0].view, view.get());
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->isLoaded());
    // The drawing belongs to the callback, so the view has nothing of its own to show or hide,
    // even with a creative loaded.
    EXPECT_FALSE(view->show());
    EXPECT_FALSE(view->hide());
    EXPECT_FALSE(view->isVisible());
    view->unload();
    EXPECT_FALSE(view->isLoaded());
    // The creative's request carries no user agent, while a tracking request sets the one from
    // AdRequester when there is one.
    EXPECT_EQ(fake.server().requests().back().header("User-Agent"), "");
}

TEST_F(RendererViewTest, NothingToDrawIsReportedUnavailable)
{
    accept = false;
    loadAndSettle(host("refused.jpg", "bytes"));
    // The refused creative did reach the callback, once. The 404 and the empty body that follow do
    // not, so the count is still 1 after three reports.
    EXPECT_EQ(drawn.size(), 1u);
    loadAndSettle(host("missing.png", "gone", 404), 2);
    loadAndSettle(host("empty.png", ""), 3);
    EXPECT_EQ(drawn.size(), 1u);
    // No creative, or one that is not on the web: nothing is downloaded.
    view->load({});
    // loadAndSettle would add a content entry, so the load without one is waited for by hand.
    ASSERT_TRUE(pumpUntil([&]() { return listener.reports.size() >= 4; }));
    loadAndSettle("file:///etc/passwd", 5);
    // Five loads give five reports, one each, whatever the reason for the failure.
    EXPECT_EQ(listener.states(), std::vector<svc::Ads::State>(5, svc::Ads::Unavailable));
    EXPECT_FALSE(view->isLoaded());
    EXPECT_FALSE(view->isLoading());
}

TEST_F(RendererViewTest, AViewGoneBeforeItsReportReportsNothing)
{
    view->load({});
    // The report of an empty load is still waiting in the event loop here, and must go with the
    // view. The listener lives on, so a stray report would be seen.
    view = nullptr;
    drainEvents();
    EXPECT_TRUE(listener.reports.empty());
}

TEST(RendererViewTypes, TheExtensionOfTheCachedFileGivesTheMimeType)
{
    // Case does not matter, and both JPEG spellings give image/jpg. Extensions outside the known
    // ones, such as html and mpeg4, get the general binary type, as do an empty path and one whose
    // only dot is in a folder name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cache/banner/ab12.png", "image/png"},        {"cache/banner/ab12.JPEG", "image/jpg"},
        {"cache/banner/ab12.jpg", "image/jpg"},        {"cache/banner/ab12.json", "application/json"},
        {"cache/banner/ab12.html", "application/octet-stream"}, {"cache/banner/ab12.mpeg4", "application/octet-stream"},
        {"cache/ban.ner/ab12", "application/octet-stream"},     {"", "application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(svc::ads::RendererView::mimeTypeOf(c.first), c.second) << c.first;
}

class TrackingSenderTest : public adstest::AdsFixture
{
protected:
    // Sends the URLs and waits for the sender's worker to be done with them.
    void sendAll(const std::vector<std::string>& urls)
    {
        lang::Ptr<svc::ads::DefaultTrackingEventSender> sender = new svc::ads::DefaultTrackingEventSender();
        for (const std::string& url : urls)
            sender->track3rdParty(url);
        // This drops the only reference, and the sender's destructor waits for its queue. Once it
        // returns, the request counts and the log are final and need no pumping.
        sender = nullptr;
    }

    // Counts by tag and level, so that errors logged by other code do not disturb the result. Each
    // comparison adds 1 or 0.
    size_t failures() const
    {
        size_t count = 0;
        for (const auto& record : log.records())
            count += record.tag == "Ads/DefaultTrackingEventSender" && record.level == lang::log::Error;
        return count;
    }
};

TEST_F(TrackingSenderTest, FailuresAreLoggedOnceAndNeverRetried)
{
    fake.server().route("GET", "/pixel/500", std::vector<LoopbackReply>{LoopbackReply::text(500, "")});
    fake.server().route("GET", "/pixel/204", std::vector<LoopbackReply>{LoopbackReply::text(204, "")});
    fake.server().route("GET", "/pixel/moved",
                        std::vector<LoopbackReply>{LoopbackReply::redirect(fake.url("/pixel/204"))});
    // The 204 page is asked for twice, once directly and once through the redirect. It counts as a
    // success although it is not a 200, so the 500 is the only failure.
    sendAll({fake.url("/pixel/500"), fake.url("/pixel/204"), fake.url("/pixel/moved")});
    EXPECT_EQ(fake.server().requestCount("/pixel/500"), 1u);
    EXPECT_EQ(fake.server().requestCount("/pixel/204"), 2u);
    EXPECT_EQ(failures(), 1u);
    EXPECT_TRUE(log.contains("Failed to send 3rd party tracking event: 500 Internal Server Error. URI: " +
                             fake.url("/pixel/500")));
}

TEST_F(TrackingSenderTest, OnlyWebAddressesAndSmallAnswersAreTaken)
{
    fake.server().route("GET", "/pixel/big", std::vector<LoopbackReply>{LoopbackReply::text(200, std::string(70000, 'x'))});
    // The file and ftp URLs are turned away before any request. The third is requested once and
    // fails while its body arrives, since 70000 bytes are more than the 65536 allowed.
    sendAll({"file:///etc/passwd", "ftp://example.test/x", fake.url("/pixel/big")});
    EXPECT_EQ(failures(), 3u);
    EXPECT_TRUE(log.contains("Only http and https URLs are fetched. URI: file:///etc/passwd"));
    EXPECT_EQ(fake.server().requestCount("/pixel/big"), 1u);
}
