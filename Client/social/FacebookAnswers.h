#pragma once
// Readers of what the social network and the opened URLs bring, which come
// from outside: the signed-in user's record, a new post's identifier, a page
// of friends, the friends cursor, deep links and the library's version text.
// Bad input gives false (or nothing filled), never a crash.

#include <cstdint>
#include <optional>
#include <string>

#include "Client/social/Social.h"

namespace svc {

class SocialGetFriendsResult;

struct FacebookUserRecord
{
    std::string id;
    std::string name;
    std::string username;
};

// A page is full at this many friends.
constexpr size_t kFacebookFriendsPageSize = 500;

// {"id": ..., "name": ..., "username": ...}; members that are missing or of
// another kind stay empty. False for a body that is not a JSON object.
bool readFacebookUser(const std::string& body, FacebookUserRecord& user);
// The "id" of a JSON object; false for a body that is not one.
bool readFacebookPostId(const std::string& body, std::string& postId);
// The "data" entries in order (each with its "id"; with friendsType 1 also
// "name" and "username"), and "paging" -> "next" when the page is full. The
// avatar address of each user is made with avatarAddress (for friendsType 1).
bool readFacebookFriends(const std::string& body, int32_t friendsType,
                         std::string (*avatarAddress)(const std::string& userId), SocialGetFriendsResult& page,
                         std::string& error);
// The "after" cursor of a nextPage address (or a bare cursor); false when none is in it.
bool readFacebookFriendsCursor(const std::string& pagination, std::string& cursor);

// What a deep link's fragment says: after "target_url=" the target up to "?"
// and the action in the query's "fb_action_types" (type 1 for "video.watches",
// 0 otherwise); without "?" type 1 and the whole remainder. False when the
// fragment holds no target; the record is then left alone.
bool parseFacebookDeepLink(const std::string& url, Social::AppLinkData& appLinkData, std::string* action = nullptr);
// 1 for "video.watches", else 0.
int32_t facebookSharingTypeFromAction(const std::string& action);

// The part before the first "/", trailing ".0" parts removed, compared part by
// part with the minimum; false for no version or one that is not dotted numbers.
bool facebookVersionAtLeast(const std::optional<std::string>& version, const std::string& minimum);

}
