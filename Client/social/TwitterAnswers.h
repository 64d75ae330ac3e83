#pragma once
// Readers of what the microblog answers, which comes from outside: the status
// update's answer, a page of friend identifiers and the reverse
// authentication's form. Bad bodies give errors, never a crash.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace svc {

class SocialGetFriendsResult;

struct TwitterStatusAnswer
{
    std::string sharedPostId;          // set when the answer names the post
    std::optional<int64_t> errorCode;  // else 2006 (a duplicate) or 2005
};

// A post's "id" (a number written in decimal, or a text); HTTP 403 whose
// first error has code 187 is a duplicate; anything else failed.
TwitterStatusAnswer readStatusUpdateAnswer(const std::string& body, int httpStatus);

// The "ids" in order as users with only an identifier; with a full page (5,000
// ids or more) the next page is "next_cursor". False, with the reason, for a
// body that is no such page.
bool readFriendsPage(const std::string& body, SocialGetFriendsResult& page, std::string& error);

// The reverse authentication's form: its pairs ("oauth_token", "user_id", ...).
std::map<std::string, std::string> readReverseAuthAnswer(const std::string& body);
// The pairs for a log line, with the token and its secret masked.
std::string describeReverseAuthAnswer(const std::map<std::string, std::string>& pairs);

// A full page of friend identifiers.
constexpr size_t kTwitterFriendsPageSize = 5000;

}
