// Feeds arbitrary bytes to the readers of what the social networks and opened
// URLs bring from outside: the query-string parser, the deep-link parser, the
// microblog's status, friends and reverse-authentication answers, the social
// network's user, post and friends answers with its page cursor, and the
// library version check. None of them may throw or crash.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Client/social/FacebookAnswers.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Client/social/TwitterAnswers.h"

namespace
{

template <class Read>
void expectNoThrow(Read read)
{
    try
    {
        read();
    }
    catch (...)
    {
        std::abort();
    }
}

std::string avatar(const std::string& userId)
{
    return "https://graph.test/" + userId;
}

void readAll(const std::string& bytes)
{
    svc::SocialServiceUtils::parseURLQueryString(bytes);
    svc::Social::AppLinkData link;
    std::string action;
    svc::parseFacebookDeepLink(bytes, link, &action);
    svc::parseFacebookDeepLink("fb1://x#" + bytes, link, nullptr);

    svc::readStatusUpdateAnswer(bytes, 200);
    svc::readStatusUpdateAnswer(bytes, 403);
    svc::SocialGetFriendsResult page;
    std::string error;
    svc::readFriendsPage(bytes, page, error);
    svc::describeReverseAuthAnswer(svc::readReverseAuthAnswer(bytes));

    svc::FacebookUserRecord user;
    svc::readFacebookUser(bytes, user);
    std::string postId;
    svc::readFacebookPostId(bytes, postId);
    svc::readFacebookFriends(bytes, 0, &avatar, page, error);
    svc::readFacebookFriends(bytes, 1, &avatar, page, error);
    std::string cursor;
    svc::readFacebookFriendsCursor(bytes, cursor);
    svc::facebookVersionAtLeast(bytes, "3.14");
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    expectNoThrow([&]() { readAll(bytes); });
    return 0;
}
