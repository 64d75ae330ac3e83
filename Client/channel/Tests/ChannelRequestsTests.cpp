/*
 * Checks the channel's service requests against a fake cloud: which path and parameters a call
 * sends, what it reports for each kind of answer and which input it refuses before sending. A
 * request returns before its result is known, so each test hands it callbacks from an Outcome and
 * pumps events until one has run. The fake's recorded requests then show what went over the wire.
 * Further tests cover logging in again after a 401 and results that arrive after the requests
 * object has been released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelRequests.h"
#include "Client/core/Configuration.h"
#include "Client/core/Exception.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "Platform/UIKit/UserDefaults.h"
#include "TestSupport/CloudFake/FakeChannelService.h"

using channel::ChannelConfig;
using channel::ChannelRequests;
using testsupport::FakeAnswer;
using testsupport::FakeChannelService;
using Items = std::vector<std::pair<std::string, std::string>>;

namespace channelrequeststest {

// What one request reported.
struct Outcome
{
    // Counters, not flags, so that a callback that runs twice can be noticed.
    int successes = 0;
    int failures = 0;
    std::string text;
    // Starts at -1, so a reported count of 0 can be told from no report.
    int32_t count = -1;

    bool done() const { return successes + failures > 0; }
    // The callbacks capture this Outcome by address. It has to stay in place until the request has
    // reported or its result has been dropped.
    ChannelRequests::TextSuccess onText()
    {
        return [this](const std::string& value) {
            ++successes;
            text = value;
        };
    }
    ChannelRequests::CountSuccess onCount()
    {
        return [this](int32_t value) {
            ++successes;
            count = value;
        };
    }
    ChannelRequests::Done onDone()
    {
        return [this]() { ++successes; };
    }
    ChannelRequests::Done onFailure()
    {
        return [this]() { ++failures; };
    }
};

std::vector<std::string> keysOf(const Items& items)
{
    std::vector<std::string> keys;
    for (const auto& item : items)
        keys.push_back(item.first);
    return keys;
}

}

using namespace channelrequeststest;

class ChannelRequestsTest : public identitytest::GuestFixture
{
protected:
    // The configuration gets no table, so the tests start from its built-in defaults.
    ChannelRequestsTest() : service(fake), config(nullptr)
    {
        // The login comes first because the requests object is built on the identity.
        logInAsGuest();
        requests = new ChannelRequests(&config, identity->getIdentityBase());
    }
    ~ChannelRequestsTest() override
    {
        // Released before the configuration, whose address it was given.
        requests = nullptr;
        // The language list is stored in the shared user defaults and would otherwise carry over
        // into later tests.
        uikit::UserDefaults::Standard().Remove("AppleLanguages");
    }

    // Returns at the first success or failure, or records a test failure if neither comes in time.
    void settle(const Outcome& outcome) { EXPECT_TRUE(pumpUntil([&outcome]() { return outcome.done(); })); }

    // The index picks one of several requests to the same path, oldest first. If there are too
    // few, the result is empty, so a comparison fails instead of reading past the end.
    Items queryOf(const std::string& path, size_t index = 0)
    {
        const std::vector<testsupport::RecordedRequest> sent = service.requestsTo(path);
        return index < sent.size() ? FakeChannelService::queryItems(sent[index].query) : Items();
    }

    FakeChannelService service;
    ChannelConfig config;
    lang::Ptr<ChannelRequests> requests;
};

TEST_F(ChannelRequestsTest, TheConstructorNeedsBothCollaborators)
{
    EXPECT_THROW(ChannelRequests(nullptr, nullptr), svc::Exception);
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared; it names
    // the collaborator that is missing.
    try
    {
        ChannelRequests missing(&config, nullptr);
        FAIL();
    }
    catch (const svc::Exception& error)
    {
        EXPECT_EQ(std::string(error.what()), "ChannelRequests::ChannelRequests: Invalid 'identity' in config.");
    }
}

TEST_F(ChannelRequestsTest, TheFrontPageAddressCarriesEncodedValuesAndNoToken)
{
    // An empty language list takes the machine's own languages out of play, so en_EN can only come
    // from the parameters.
    uikit::UserDefaults::Standard().Set("AppleLanguages", std::vector<std::string>{});
    Outcome front;
    requests->getChannelFrontUrl("reel cast&x=1", front.onText(), front.onFailure());
    settle(front);
    ASSERT_EQ(front.successes, 1);
    EXPECT_EQ(front.text.find(config.getFrontUrl() + "?on=iOS&ov="), 0u);
    EXPECT_NE(front.text.find("&sw=0&sh=0&locale=en_EN&bundleId="), std::string::npos);
    // The space becomes %20, the ampersand %26 and the equals sign %3D. Unencoded, the group "reel
    // cast&x=1" would end early and add a parameter x of its own.
    EXPECT_NE(front.text.find("&groupId=reel%20cast%26x%3D1"), std::string::npos);
    EXPECT_EQ(front.text.find("accessToken"), std::string::npos);
    // Looks for the token's value as well, which would also catch it under another parameter name.
    EXPECT_EQ(front.text.find(identity->getAccessToken()), std::string::npos);

    ChannelConfig::Params params = config.getParams();
    params.locale = "de_DE&x";
    config.setParams(params);
    Outcome localized;
    requests->getChannelFrontUrl("reelcast", localized.onText(), localized.onFailure());
    settle(localized);
    EXPECT_NE(localized.text.find("&locale=de_DE%26x&"), std::string::npos);

    // With no locale set, the first preferred language is used, and a bare "fr" is completed to
    // "fr_FR".
    params.locale = "";
    config.setParams(params);
    uikit::UserDefaults::Standard().Set("AppleLanguages", std::vector<std::string>{"fr"});
    Outcome preferred;
    requests->getChannelFrontUrl("reelcast", preferred.onText(), preferred.onFailure());
    settle(preferred);
    EXPECT_NE(preferred.text.find("&locale=fr_FR&"), std::string::npos);
}

TEST_F(ChannelRequestsTest, ContentPathsAndTheirDeviceParameters)
{
    ChannelConfig::Params params = config.getParams();
    params.width = 2048;
    params.height = 1536;
    config.setParams(params);
    service.setAnswer("content/videos", 200, "{\"content\":[]}");
    service.setAnswer("content/videos/42", 200, "{\"id\":\"42\"}");
    service.setAnswer("kids/videos/42", 200, "{\"id\":\"k42\"}");

    Outcome group;
    requests->getGroupContent("reelcast", group.onText(), group.onFailure());
    settle(group);
    EXPECT_EQ(group.text, "{\"content\":[]}");
    const Items query = queryOf("content/videos");
    // The order of the parameters is checked too, which is what lets the lines below pick them by
    // index.
    EXPECT_EQ(keysOf(query), (std::vector<std::string>{"on", "ov", "dm", "sw", "sh"}));
    ASSERT_EQ(query.size(), 5u);
    EXPECT_EQ(query[0].second, "iOS");
    EXPECT_EQ(query[3].second, "2048");
    EXPECT_EQ(query[4].second, "1536");
    // The token travels in a header, not in the query.
    EXPECT_FALSE(service.requestsTo("content/videos")[0].header("X-Access-Token").empty());

    Outcome main;
    requests->getVideoContent("42", "reelcast", main.onText(), main.onFailure());
    // Asks for the same video id in another group while the first request is still under way.
    // Group reelcast maps to the content path and kids to a path of its own; the different bodies
    // show which path answered.
    Outcome other;
    requests->getVideoContent("42", "kids", other.onText(), other.onFailure());
    settle(main);
    settle(other);
    EXPECT_EQ(main.text, "{\"id\":\"42\"}");
    EXPECT_EQ(other.text, "{\"id\":\"k42\"}");
}

// Documents are read whole: one past 4 MiB fails before it is held, one of 4 MiB is read.
TEST_F(ChannelRequestsTest, ADocumentPastItsBoundFails)
{
    // 4 shifted by 20 bits is 4,194,304 bytes.
    const size_t bound = size_t(4) << 20;
    for (const size_t size : {bound, bound + 1})
    {
        const std::string start = "{\"content\":\"", end = "\"}";
        // The JSON around the filler takes 12 + 2 characters, so 4,194,290 x's make a document of
        // exactly the bound. The second pass has one more.
        service.setAnswer("content/videos", 200, start + std::string(size - start.size() - end.size(), 'x') + end);
        Outcome group;
        requests->getGroupContent("reelcast", group.onText(), group.onFailure());
        settle(group);
        // At the bound the whole text arrives; one byte more gives a failure and no text, not a
        // shortened document.
        EXPECT_EQ(group.failures, size > bound ? 1 : 0) << size;
        EXPECT_EQ(group.text.size(), size > bound ? 0u : size) << size;
    }
}

TEST_F(ChannelRequestsTest, TheGamingGroupHasItsOwnPathWhenEnabled)
{
    // Through a configuration table of our own: gvc on for the group "play".
    class Table : public svc::Configuration
    {
    public:
        Table() : svc::Configuration(nullptr) {}
        // Answers just the two keys this test needs; every other key reads as empty.
        std::string fetch(const std::string& key) override
        {
            if (key == "channel.gvc.groupId")
                return "play";
            return key == "channel.gvc.enabled" ? enabled : std::string();
        }
        // Can be changed while the requests object is in use.
        std::string enabled = "1";
    } table;
    ChannelConfig gaming(&table);
    lang::Ptr<ChannelRequests> gamingRequests(new ChannelRequests(&gaming, identity->getIdentityBase()));
    // The two paths give different bodies, so the text alone tells which one was asked.
    service.setAnswer("gaming/videos", 200, "{\"content\":[1]}");
    service.setAnswer("play/videos", 200, "{\"content\":[2]}");

    Outcome enabled;
    gamingRequests->getGroupContent("play", enabled.onText(), enabled.onFailure());
    settle(enabled);
    EXPECT_EQ(enabled.text, "{\"content\":[1]}");
    // The same requests object is kept, so the switch has to be read anew for each request.
    table.enabled = "0";
    Outcome disabled;
    gamingRequests->getGroupContent("play", disabled.onText(), disabled.onFailure());
    settle(disabled);
    EXPECT_EQ(disabled.text, "{\"content\":[2]}");

    // No count is asked for the gaming group, nor for no group: the failure comes at once.
    for (const char* group : {"play", ""})
    {
        Outcome none;
        // The switch is off by now, so the count for "play" is refused by the group's name alone.
        gamingRequests->getNewItemsCount(group, "1350747588", none.onCount(), none.onFailure());
        settle(none);
        EXPECT_EQ(none.failures, 1) << group;
    }
    // An unanswered path would also have ended in a failure, so this makes sure that no request
    // was sent to it.
    EXPECT_EQ(service.requestsTo("play/videos/new").size(), 0u);
}

TEST_F(ChannelRequestsTest, NewItemCounts)
{
    service.setAnswer("content/videos/new", 200, "{\"newItems\":3}");
    Outcome three;
    requests->getNewItemsCount("reelcast", "1350747588", three.onCount(), three.onFailure());
    settle(three);
    EXPECT_EQ(three.count, 3);
    const Items query = queryOf("content/videos/new");
    // The start time goes in front of the usual device parameters.
    EXPECT_EQ(keysOf(query), (std::vector<std::string>{"fromEpoch", "on", "ov", "dm", "sw", "sh"}));
    ASSERT_FALSE(query.empty());
    EXPECT_EQ(query[0].second, "1350747588");

    const struct
    {
        int status;
        const char* body;
        int32_t count;  // -1: the failure callback
    } cases[] = {
        {200, "{\"newItems\":\"3\"}", 0}, {200, "{\"other\":1}", 0}, {200, "not json", -1},
        {200, "", -1},                   {204, "", -1},            {404, "{\"newItems\":3}", -1},
        {500, "{}", -1},
    };
    // A JSON object whose newItems is missing or is a string, such as "3", counts as a success
    // with 0. A body that is not JSON, an empty one or a status such as 204, 404 or 500 is a
    // failure, even if the body holds a usable count.
    for (const auto& c : cases)
    {
        service.setAnswer("kids/videos/new", c.status, c.body);
        Outcome outcome;
        requests->getNewItemsCount("kids", "1", outcome.onCount(), outcome.onFailure());
        settle(outcome);
        if (c.count < 0)
            EXPECT_EQ(outcome.failures, 1) << c.status << " " << c.body;
        else
            EXPECT_EQ(outcome.count, c.count) << c.status << " " << c.body;
        // Exactly one of the two callbacks must have run.
        EXPECT_EQ(outcome.successes + outcome.failures, 1);
    }
}

TEST_F(ChannelRequestsTest, UnusableIdentifiersAreRefusedWithoutARequest)
{
    // Counts requests to the whole fake server, so one sent to an unexpected path is noticed too.
    const size_t before = fake.server().requests().size();
    for (const char* id : {"..", "a/b", "a\"b", "x\ny", ""})
    {
        Outcome content;
        requests->getVideoContent("1", id, content.onText(), content.onFailure());
        Outcome video;
        // For the empty string the video id becomes a single dot, one more path piece that has to
        // be refused.
        requests->getVideoContent(id[0] == '\0' ? "." : id, "reelcast", video.onText(), video.onFailure());
        Outcome count;
        requests->getNewItemsCount(id, "1", count.onCount(), count.onFailure());
        settle(content);
        settle(video);
        settle(count);
        // One failure each from the bad group, the bad video id and the bad group of the count.
        EXPECT_EQ(content.failures + video.failures + count.failures, 3) << id;
    }
    EXPECT_EQ(fake.server().requests().size(), before);
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(ChannelRequestsTest, ATrackingAddressBecomesAChannelRequest)
{
    service.addTrackingPath("videos/7/progress");
    Outcome tracked;
    // Only the part after /channel/1.2/ is kept and sent to the channel service. From the query
    // a=1 survives, while b, which has no equals sign, and c=2=3, which has two, are left out.
    requests->callServiceUrl("https://track.tamber.net/channel/1.2/videos/7/progress?a=1&b&c=2=3", tracked.onDone(),
                             tracked.onFailure());
    settle(tracked);
    EXPECT_EQ(tracked.successes, 1);
    ASSERT_EQ(service.requestsTo("videos/7/progress").size(), 1u);
    EXPECT_EQ(queryOf("videos/7/progress"), (Items{{"a", "1"}}));
    EXPECT_FALSE(service.requestsTo("videos/7/progress")[0].header("X-Access-Token").empty());

    service.addTrackingPath("videos/7/start");
    Outcome plain;
    requests->callServiceUrl("https://track.tamber.net/channel/1.2/videos/7/start", plain.onDone(), plain.onFailure());
    settle(plain);
    EXPECT_EQ(plain.successes, 1);
    // An address without a query must not gain parameters, not even the usual device ones.
    EXPECT_EQ(service.requestsTo("videos/7/start")[0].query, "");

    Outcome quartile;
    requests->reportPlaybackEvent("https://track.tamber.net/channel/1.2/videos/7/progress?a=2", "Q25",
                                  quartile.onDone(), quartile.onFailure());
    settle(quartile);
    // Index 1, because the first request to this path was made above. The event is added after the
    // address's own parameters.
    EXPECT_EQ(queryOf("videos/7/progress", 1), (Items{{"a", "2"}, {"event", "Q25"}}));
}

TEST_F(ChannelRequestsTest, TrackingAddressesOutsideTheChannelServiceAreRefused)
{
    const size_t before = fake.server().requests().size();
    for (const char* address : {
             "https://track.example.com/channel/1.2/videos/7/progress",  // not the cloud's domain
             "https://evil.example/x.tamber.net/channel/1.2/videos/7",  // the domain in the path only
             "https://a.tamber.net/identity/3.0/profile/own",            // another service
             "https://a.tamber.net/channel/1.2/../identity/own",         // a climbing piece
             "https://a.tamber.net/channel/1.2/videos//7",               // an empty piece
             "https://a.tamber.net/channel/1.2",                         // no path
             "ftp://a.tamber.net/channel/1.2/videos/7",
             "no address at all",
         })
    {
        Outcome outcome;
        requests->callServiceUrl(address, outcome.onDone(), outcome.onFailure());
        settle(outcome);
        EXPECT_EQ(outcome.failures, 1) << address;
    }
    // Each address fails locally; a failure that came from the server would have raised this
    // number.
    EXPECT_EQ(fake.server().requests().size(), before);
}

TEST_F(ChannelRequestsTest, A401MakesOneReLoginAndOneRetry)
{
    service.setAnswer("content/videos", 200, "{\"content\":[]}");
    // Read before the request, because logging in again replaces the token.
    const std::string before = identity->getAccessToken();
    // The queued answer is used up by the first request; the retry then gets the standing answer
    // set above.
    fake.queueAnswer("GET", std::string(FakeChannelService::Root) + "content/videos",
                     FakeAnswer::withStatus(401, "expired"));
    Outcome content;
    requests->getGroupContent("reelcast", content.onText(), content.onFailure());
    settle(content);
    EXPECT_EQ(content.successes, 1);
    const std::vector<testsupport::RecordedRequest> sent = service.requestsTo("content/videos");
    // Two requests in total: the refused one and a single retry, which carries the new token.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("X-Access-Token"), before);
    EXPECT_NE(sent[1].header("X-Access-Token"), before);
}

TEST_F(ChannelRequestsTest, AResultArrivingAfterTheObjectIsGoneIsDropped)
{
    service.setAnswer("content/videos", 200, "{\"content\":[]}");
    // The delay keeps the answer away until the object has been released.
    fake.queueAnswer("GET", std::string(FakeChannelService::Root) + "content/videos",
                     FakeAnswer::delayed(100, 200, "{\"content\":[]}"));
    // The counter is shared by all objects and earlier tests may have raised it, so only its
    // growth counts.
    const int32_t dropped = ChannelRequests::droppedResultCount();
    Outcome content;
    requests->getGroupContent("reelcast", content.onText(), content.onFailure());
    requests = nullptr;
    EXPECT_TRUE(pumpUntil([dropped]() { return ChannelRequests::droppedResultCount() > dropped; }));
    // One more round of events, in which a callback that was queued in spite of the drop would run
    // and be seen.
    pump();
    EXPECT_FALSE(content.done());
}

TEST_F(ChannelRequestsTest, AServiceAddressResultRunsEvenWhenTheObjectIsGone)
{
    service.addTrackingPath("videos/7/start");
    fake.queueAnswer("GET", std::string(FakeChannelService::Root) + "videos/7/start", FakeAnswer::delayed(100, 200, ""));
    Outcome tracked, refused;
    // Unlike a content request, this call reports its result without needing the object, so its
    // callbacks must not rely on the object still being there.
    requests->callServiceUrl("https://track.tamber.net/channel/1.2/videos/7/start", tracked.onDone(), tracked.onFailure());
    // The same holds for an address that is refused and never sent: its failure still arrives.
    requests->callServiceUrl("no address at all", refused.onDone(), refused.onFailure());
    requests = nullptr;
    settle(tracked);
    settle(refused);
    EXPECT_EQ(tracked.successes, 1);
    EXPECT_EQ(refused.failures, 1);
}
