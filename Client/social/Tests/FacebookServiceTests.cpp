/*
 * Runs the Facebook service against a scripted SDK that returns prepared answers and records what
 * it was asked. A test sets the answers first, makes its call through Social or directly on the
 * service, lets the posted tasks run, and then checks the result, the recorded calls, the log or
 * the notifications. That order matters, because many answers arrive only while posted tasks run.
 * The last test needs none of this and calls the answer readers directly.
 */
#include <gtest/gtest.h>

#include "Client/social/FacebookAnswers.h"
#include "Client/social/FacebookService.h"
#include "Client/social/Social.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/Tests/SocialFixture.h"
#include "Platform/FacebookSdk/ScriptedFacebook.h"
#include "Platform/FacebookSdk/Session.h"
#include "Platform/FacebookSdk/Settings.h"

using facebooksdk::ScriptedFacebook;
using svc::Social;

namespace {

// A Graph answer of that many friends, with a next page.
std::string friendsAnswer(size_t count)
{
    // friendsAnswer(2) holds the ids 1 and 2, the names F1 and F2, and a next address ending in
    // CUR2. The next address is there for every count, so a test can see when the service itself
    // decides to leave it out.
    std::string data;
    for (size_t i = 0; i < count; ++i)
        data += std::string(i == 0 ? "" : ",") + "{\"id\":\"" + std::to_string(i + 1) + "\",\"name\":\"F" +
                std::to_string(i + 1) + "\",\"username\":\"f" + std::to_string(i + 1) + "\"}";
    return "{\"data\":[" + data + "],\"paging\":{\"next\":\"https://graph.test/me/friends?limit=500&after=CUR" +
           std::to_string(count) + "\"}}";
}

}

// Configures Social with Facebook alone and keeps a plain pointer to the service the manager made.
// The helpers log in, send a request or build a sharing request, and the first two run the posted
// tasks before they return.
class Facebook : public socialtest::SocialTest
{
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        // The avatar addresses the tests expect begin with this root.
        uikit::Bundle::Main().SetInfoValue("FacebookGraphAPIRoot", std::string("https://graph.test"));
        social.configure({Social::FACEBOOK});
        service = dynamic_cast<svc::FacebookService*>(
            svc::SocialServiceManager::sharedInstance().socialServiceForName("Facebook"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(service, nullptr);
    }

    // Returns a copy of the reports made by the time the posted tasks have run; a later report
    // would reach only the shared list. "yes " with nothing after it means success with no account
    // name yet.
    std::vector<std::string> login(const Social::SocialNetworkParameters& parameters = {})
    {
        social.setSocialNetworkParameters(parameters);
        auto reports = std::make_shared<std::vector<std::string>>();
        social.login(Social::FACEBOOK, [reports](bool success, const std::string& account) {
            reports->push_back((success ? "yes " : "no ") + account);
        });
        runPostedTasks();
        m_kept.push_back(reports);
        return *reports;
    }

    // Goes to the service directly, past Social, so that the raw error code can be checked. The
    // handler writes to a local variable, so the answer has to arrive before this function
    // returns; without one the result is null.
    svc::SocialServiceResponsePtr request(const std::shared_ptr<svc::SocialServiceRequest>& what)
    {
        svc::SocialServiceResponsePtr answer;
        service->startRequest(what, [&answer](const svc::SocialServiceResponsePtr& response) { answer = response; });
        runPostedTasks();
        return answer;
    }

    std::shared_ptr<svc::SocialSharingRequest> sharing(int type, const std::string& text, const std::string& url)
    {
        auto request = std::make_shared<svc::SocialSharingRequest>();
        request->sharingType = type;
        request->title = "Title";
        request->text = text;
        request->url = url;
        request->imageURL = "http://img/p.png";
        return request;
    }

    // Gives 0 both for an answer without an error and for no answer at all, so a test that expects
    // 0 should also look at the answer itself.
    static int64_t codeOf(const svc::SocialServiceResponsePtr& response)
    {
        return response != nullptr && response->error ? response->error->code : 0;
    }

    Social social;
    svc::FacebookService* service = nullptr;

private:
    std::vector<std::shared_ptr<std::vector<std::string>>> m_kept;
};

TEST_F(Facebook, LoginsAskForTheBirthdayUnlessTheParametersSayOtherwise)
{
    login();
    // The value in capitals has the same effect as no parameter: the birthday is among the
    // permissions.
    login({{"permission_request_birthday", "TRUE"}});
    login({{"permission_request_birthday", "false"}});
    const std::vector<facebooksdk::OpenRecord> opens = ScriptedFacebook::GetOpens();
    ASSERT_EQ(opens.size(), 4u);  // the silent reopening at start, then the three logins
    EXPECT_FALSE(opens[0].allowLoginUI);
    const std::vector<std::string> all = {"public_profile", "email", "user_friends", "user_birthday"};
    EXPECT_EQ(opens[1].permissions, all);
    EXPECT_TRUE(opens[1].allowLoginUI);
    EXPECT_EQ(opens[2].permissions, all);
    EXPECT_EQ(opens[3].permissions, (std::vector<std::string>{"public_profile", "email", "user_friends"}));
}

TEST_F(Facebook, ALoginIsReportedOnceAndTheAccountNameFollows)
{
    socialtest::NotificationCounter notifications(service);
    // The success is reported before the player's name is known, so the account is empty here; by
    // the time the tasks have run, the service has the name, as the next checks show.
    EXPECT_EQ(login(), std::vector<std::string>{"yes "});
    EXPECT_EQ(service->preferredAccount(), "Fay Player");
    EXPECT_EQ(service->cachedAccounts(), std::vector<std::string>{"Fay Player"});
    EXPECT_EQ(notifications.loggedIn, 1);
    EXPECT_TRUE(log.contains("FacebookService Logged In (state changed to: 3)"));

    // A second login while logged in is reported with the name, which is known by now.
    auto reports = std::make_shared<std::vector<std::string>>();
    social.login(Social::FACEBOOK, [reports](bool ok, const std::string& account) {
        reports->push_back((ok ? "yes " : "no ") + account);
    });
    runPostedTasks();
    EXPECT_EQ(*reports, std::vector<std::string>{"yes Fay Player"});
    ScriptedFacebook::ExtendToken();
    runPostedTasks();
    // Extending the token does not call the login's callback again.
    EXPECT_EQ(*reports, std::vector<std::string>{"yes Fay Player"});
    // The second login and the extended token take the count from 1 to 3: listeners are told again
    // even where the callback is not.
    EXPECT_EQ(notifications.loggedIn, 3);

    service->logout();
    EXPECT_FALSE(service->isLoggedIn());
    EXPECT_EQ(notifications.loggedOut, 1);
    // Logging out drops the list of accounts but keeps the preferred one.
    EXPECT_EQ(service->cachedAccounts(), std::nullopt);
    EXPECT_EQ(service->preferredAccount(), "Fay Player");
    // Logging out twice sends no second notification.
    service->logout();
    EXPECT_EQ(notifications.loggedOut, 1);
}

TEST_F(Facebook, ARefusedLoginReportsFailureAndLogsOut)
{
    ScriptedFacebook::SetLoginError(facebooksdk::Error{2, "The player cancelled."});
    // One failure is reported, and the scripted error's message has to turn up in the log.
    EXPECT_EQ(login(), std::vector<std::string>{"no "});
    EXPECT_TRUE(log.contains("FacebookService login failed. (state changed to: 5), Error was: The player cancelled."));
    EXPECT_FALSE(social.isLoggedIn(Social::FACEBOOK));
}

TEST_F(Facebook, OnlyLibrariesFromTheRequiredVersionOnAreUsed)
{
    const struct
    {
        // An empty optional stands for a library that reports no version.
        std::optional<std::string> version;
        bool accepted;
    } cases[] = {{std::string("3.14"), true},   {std::string("3.14.0"), true},  {std::string("3.15.1"), true},
                 {std::string("4.0"), true},    {std::string("3.14.1/x"), true}, {std::string("10"), true},
                 {std::string("3.13.1"), false}, {std::nullopt, false},          {std::string("3.x"), false},
                 {std::string(""), false},      {std::string("3..14"), false}};
    for (const auto& entry : cases)
    {
        facebooksdk::Settings::SetSdkVersion(entry.version);
        // Cleared for each case, or the message of a refused version would still be found when the
        // next accepted one is checked.
        log.clear();
        EXPECT_EQ(svc::FacebookService::isCompatibleWithFacebookSdk(), entry.accepted) << entry.version.value_or("none");
        EXPECT_EQ(log.contains("is older than the one required (3.14) by this SDK."), !entry.accepted);
    }
    facebooksdk::Settings::SetSdkVersion(std::nullopt);
    EXPECT_FALSE(svc::FacebookService::isCompatibleWithFacebookSdk());
    EXPECT_TRUE(log.contains("The Facebook SDK in use (UNKNOWN)"));
    // A version that passes is put back first, so that isAvailable fails because of the
    // application identifier and not the version.
    facebooksdk::Settings::SetSdkVersion(std::string("3.14.1"));
    facebooksdk::Settings::SetDefaultAppID(std::string());
    EXPECT_FALSE(svc::FacebookService::isAvailable());
    EXPECT_TRUE(log.contains("FacebookService - You don't have FacebookAppID in plist!!!"));
}

TEST_F(Facebook, SharesAskForPublishingOnceAndPostByKind)
{
    login();
    const svc::SocialServiceResponsePtr link = request(sharing(0, "Look", "http://game/v"));
    EXPECT_EQ(codeOf(link), 0);
    const auto posted = std::dynamic_pointer_cast<svc::SocialSharingResult>(link->result);
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->sharedPostId, "post-1");
    EXPECT_EQ(ScriptedFacebook::GetPublishRequests(), 1);

    // These three cover the other kinds of post: text without a link, a score and a clip.
    request(sharing(0, "  Hello there \n", ""));
    request(sharing(2, "4200", ""));
    request(sharing(1, "Clip", "http://game/c"));
    // Still 1 after four shares: the permission is asked for with the first and then kept.
    EXPECT_EQ(ScriptedFacebook::GetPublishRequests(), 1);
    const std::vector<facebooksdk::GraphRecord> graph = ScriptedFacebook::GetGraphRequests();
    ASSERT_EQ(graph.size(), 5u);  // "me", then the four posts
    EXPECT_EQ(graph[1].path, "/me/feed");
    // A link post carries the text twice, as description and as message, along with the title and
    // the picture.
    EXPECT_EQ(graph[1].parameters, (std::map<std::string, std::string>{{"name", "Title"},
                                                                      {"link", "http://game/v"},
                                                                      {"picture", "http://img/p.png"},
                                                                      {"description", "Look"},
                                                                      {"message", "Look"}}));
    EXPECT_EQ(graph[2].path, "status");
    // The blanks and the line break around the text are trimmed.
    EXPECT_EQ(graph[2].parameters.at("message"), "Hello there");
    EXPECT_EQ(graph[3].path, "me/scores");
    EXPECT_EQ(graph[3].parameters.at("score"), "4200");
    EXPECT_EQ(graph[4].path, "me/feed");
    // This kind sends only the link and the text; the title and picture that sharing() sets are
    // left out.
    EXPECT_EQ(graph[4].parameters, (std::map<std::string, std::string>{{"link", "http://game/c"}, {"description", "Clip"}}));

    // Nothing to say: answered once, nothing sent.
    EXPECT_EQ(codeOf(request(sharing(0, " \n", ""))), 2005);
    // Still five requests: a text of blanks alone is refused before anything goes to the network.
    EXPECT_EQ(ScriptedFacebook::GetGraphRequests().size(), 5u);
    // Graph answers that cannot be read.
    ScriptedFacebook::SetGraphAnswer("POST", "/me/feed", "<html>");
    EXPECT_EQ(codeOf(request(sharing(0, "x", "http://game/v"))), 2005);
}

TEST_F(Facebook, ARefusedPublishPermissionIsError2005)
{
    login();
    ScriptedFacebook::SetPublishError(facebooksdk::Error{4, "declined"});
    EXPECT_EQ(codeOf(request(sharing(0, "x", ""))), 2005);
    // The one request is the login's own "me", so nothing was posted after the refusal.
    EXPECT_EQ(ScriptedFacebook::GetGraphRequests().size(), 1u);
}

TEST_F(Facebook, FriendsComeInPagesAndTheNextPageIsFetchedWhenAskedFor)
{
    login();
    ScriptedFacebook::SetGraphAnswer("GET", "/me/friends", friendsAnswer(500));
    Social::GetFriendsRequest withNames;
    // This type brings the names along; the second request below keeps the default type and gets
    // empty names, although the scripted answer has them.
    withNames.friendsType = 1;
    Social::GetFriendsResponse page;
    social.getFriends(withNames, Social::FACEBOOK, [&](const Social::GetFriendsResponse& r) { page = r; });
    runPostedTasks();
    ASSERT_EQ(page.friends.size(), 500u);
    EXPECT_EQ(page.friends[0].name, "F1");
    EXPECT_EQ(page.friends[0].userName, "f1");
    EXPECT_EQ(page.friends[0].profileImageURL, "https://graph.test/1/picture?type=normal");
    EXPECT_EQ(page.nextPage, "https://graph.test/me/friends?limit=500&after=CUR500");

    // One fewer than the limit of 500, so the page counts as the last and nextPage comes back
    // empty, although the answer still holds a next address.
    ScriptedFacebook::SetGraphAnswer("GET", "/me/friends", friendsAnswer(499));
    Social::GetFriendsRequest next;
    next.pagination = page.nextPage;
    social.getFriends(next, Social::FACEBOOK, [&](const Social::GetFriendsResponse& r) { page = r; });
    runPostedTasks();
    EXPECT_EQ(page.friends.size(), 499u);
    EXPECT_EQ(page.friends[0].name, "");
    EXPECT_EQ(page.nextPage, "");
    const std::vector<facebooksdk::GraphRecord> graph = ScriptedFacebook::GetGraphRequests();
    // The cursor was taken from the address in pagination: "after=CUR500" there becomes the
    // parameter "after". The first page, checked next, was sent without one.
    EXPECT_EQ(graph.back().parameters, (std::map<std::string, std::string>{{"limit", "500"}, {"after", "CUR500"}}));
    EXPECT_EQ(graph[graph.size() - 2].parameters, (std::map<std::string, std::string>{{"limit", "500"}}));

    const size_t sent = graph.size();
    // An address without a cursor fails at once, before any posted task runs, and no request is
    // sent.
    next.pagination = "https://graph.test/me/friends?limit=500";
    social.getFriends(next, Social::FACEBOOK, [&](const Social::GetFriendsResponse& r) { page = r; });
    EXPECT_EQ(page.result, Social::Response::FAILURE);
    EXPECT_EQ(ScriptedFacebook::GetGraphRequests().size(), sent);
    // In turn: an array where an object belongs, data that is not a list, a friend that is not an
    // object, and text that is not JSON.
    for (const char* body : {"[]", "{\"data\":{}}", "{\"data\":[1]}", "nonsense"})
    {
        ScriptedFacebook::SetGraphAnswer("GET", "/me/friends", body);
        const auto answer = request(std::make_shared<svc::SocialGetFriendsRequest>());
        EXPECT_EQ(codeOf(answer), 2004) << body;
    }
}

TEST_F(Facebook, AppRequestsNameTheirRecipientsByMode)
{
    login();
    // Sends the same request each time with only the mode changed, so differences between the
    // recorded dialogs come from the mode.
    const auto send = [&](int mode) {
        Social::AppRequest app;
        app.interactionMode = mode;
        app.userIds = {"1", "2"};
        app.title = "T";
        app.message = "M";
        app.customParams = {{"data", "d"}};
        Social::Response response;
        social.sendAppRequest(app, Social::FACEBOOK, [&](const Social::Response& r) { response = r; });
        runPostedTasks();
        return response;
    };
    EXPECT_EQ(send(1).result, Social::Response::SUCCESS);
    send(0);
    send(2);
    const std::vector<facebooksdk::DialogRecord> dialogs = ScriptedFacebook::GetDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    // Mode 1 names the users as suggestions and mode 0 as fixed recipients; both join the ids with
    // commas. Mode 2, checked below, shows the dialog with a prefetched cache.
    EXPECT_EQ(dialogs[0].parameters, (std::map<std::string, std::string>{{"data", "d"}, {"suggestions", "1,2"}}));
    EXPECT_FALSE(dialogs[0].withCache);
    EXPECT_EQ(dialogs[1].parameters, (std::map<std::string, std::string>{{"data", "d"}, {"to", "1,2"}}));
    EXPECT_EQ(dialogs[1].message, "M");
    EXPECT_EQ(dialogs[1].title, "T");
    EXPECT_TRUE(dialogs[2].withCache);
    EXPECT_TRUE(dialogs[2].cachePrefetched);

    // A player can back out in two ways: the dialog does not complete, or it completes with an
    // error code in its result address. Both count as cancelled, and only an error object counts
    // as a failure.
    ScriptedFacebook::SetDialogAnswer(facebooksdk::kDialogNotCompleted, "", std::nullopt);
    EXPECT_EQ(send(0).result, Social::Response::CANCELLED);
    ScriptedFacebook::SetDialogAnswer(facebooksdk::kDialogCompleted, "fbconnect://success?error_code=4201", std::nullopt);
    EXPECT_EQ(send(0).result, Social::Response::CANCELLED);
    ScriptedFacebook::SetDialogAnswer(facebooksdk::kDialogCompleted, "", facebooksdk::Error{1, "broken"});
    EXPECT_EQ(send(0).result, Social::Response::FAILURE);
    EXPECT_TRUE(log.contains("[FacebookService] Error sending request: broken"));
}

TEST_F(Facebook, DeepLinksAreTakenOnlyWithTheApplicationsOwnScheme)
{
    const struct
    {
        const char* url;
        bool taken;
        int32_t type;
        const char* target;
    } cases[] = {
        {"fb123456://a#target_url=http://t/v?fb_action_types=video.watches&x=1", true, 1, "http://t/v"},
        {"fb123456://a#target_url=http://t/v?fb_action_types=og.likes", true, 0, "http://t/v"},
        {"fb123456://a#target_url=http://t/v%3Fq", true, 1, "http://t/v%3Fq"},
        {"FB123456://a#x=1", true, 7, "kept"},
        {"fb123456://a", true, 7, "kept"},
        {"fb999://a#target_url=http://t/v", false, 7, "kept"},
        {"xfb123456://a#target_url=http://t/v", false, 7, "kept"},
        {"fb1234567://a#target_url=http://t/v", false, 7, "kept"},
        {"no scheme", false, 7, "kept"},
    };
    for (const auto& entry : cases)
    {
        Social::AppLinkData data;
        // Starting values that no link in the table produces, so the checks show whether the data
        // was left alone, as it is for a link without a target.
        data.type = 7;
        data.url = "kept";
        EXPECT_EQ(social.onOpenUrl(entry.url, &data, "any.app"), entry.taken) << entry.url;
        EXPECT_EQ(data.type, entry.type) << entry.url;
        EXPECT_EQ(data.url, entry.target) << entry.url;
    }
    EXPECT_TRUE(log.contains("appID 123456 doesn't match url scheme fb999"));
    // The caller may pass no data object and still learn that the link was taken.
    EXPECT_TRUE(social.onOpenUrl("fb123456://x", nullptr, ""));

    // A URL the library takes as its own is not looked at further.
    ScriptedFacebook::SetConsumesOpenedURLs(true);
    Social::AppLinkData data;
    // The scheme is not the application's own, so the true result comes from the library having
    // taken the URL; the data stays unfilled.
    EXPECT_TRUE(social.onOpenUrl("other://login", &data, ""));
    EXPECT_EQ(data.url, "");
}

TEST_F(Facebook, RequestsNeedAnOpenSessionAndAKnownKind)
{
    // The same helper is used before and after the login, because the session is checked before
    // the kind of request.
    EXPECT_EQ(codeOf(request(std::make_shared<svc::SocialGetUserProfileRequest>())), 2002);
    EXPECT_TRUE(log.contains("Request not processed as the user is not currently logged into Facebook"));
    login();
    EXPECT_EQ(codeOf(request(std::make_shared<svc::SocialAppInviteRequest>())), 2003);
    EXPECT_TRUE(log.contains("Unknown request type: SocialAppInviteRequest"));

    Social::GetUserProfileResponse profile;
    social.getUserProfile(Social::FACEBOOK, [&](const Social::GetUserProfileResponse& r) { profile = r; });
    runPostedTasks();
    EXPECT_EQ(profile.result, Social::Response::SUCCESS);
    EXPECT_EQ(profile.user.userId, "100");
    EXPECT_EQ(profile.user.userName, "fay");
    // A profile gets the large picture, while friends get the normal one.
    EXPECT_EQ(profile.user.profileImageURL, "https://graph.test/100/picture?type=large");
    EXPECT_EQ(profile.accessToken, facebooksdk::Session::Active().GetAccessToken());
    EXPECT_FALSE(profile.accessToken.empty());

    social.onActivate(true);
    social.onActivate(false);
    // Two calls, one recorded activation: the argument decides whether the library is told.
    EXPECT_EQ(ScriptedFacebook::GetActivations(), 1);
}

TEST_F(Facebook, AStoredTokenLogsInAtStartWithoutAnyInterface)
{
    // SetUp has already configured the service without a stored token, so the manager is reset and
    // configured again for the token to be found at start. The fixture's service pointer dates
    // from before the reset, which is why the check goes through Social.
    svc::SocialServiceManager::sharedInstance().reset();
    ScriptedFacebook::SetStoredToken(true);
    social.configure({Social::FACEBOOK});
    runPostedTasks();
    EXPECT_TRUE(social.isLoggedIn(Social::FACEBOOK));
    EXPECT_TRUE(log.contains("FacebookService LoggedIn: YES, FB SDK VERSION: FacebookSdk/3.14.1"));
}

TEST(FacebookAnswers, BadBodiesAreRefused)
{
    svc::FacebookUserRecord user;
    EXPECT_FALSE(svc::readFacebookUser("[1]", user));
    // A number is accepted as an id and becomes text, and a name of the wrong type reads as empty
    // instead of failing the whole record.
    EXPECT_TRUE(svc::readFacebookUser("{\"id\":12,\"name\":[],\"username\":null}", user));
    EXPECT_EQ(user.id, "12");
    EXPECT_EQ(user.name, "");
    std::string cursor;
    // A bare cursor is taken as it is; an address must have a cursor after "after=", and one with
    // a broken percent escape is refused.
    EXPECT_TRUE(svc::readFacebookFriendsCursor("ABC", cursor));
    EXPECT_EQ(cursor, "ABC");
    EXPECT_FALSE(svc::readFacebookFriendsCursor("https://x/me/friends?after=", cursor));
    EXPECT_FALSE(svc::readFacebookFriendsCursor("after=%zz", cursor));
}
