#pragma once
// Reads the friends answer of the identity service: one player per element of
// "socialFriends", with its account id ("id") and its social network
// profiles. Never throws: text that cannot be read gives no players (and one
// warning in the log with the answer's size, its HTTP status and the kind of
// error, never its text); a document without "socialFriends" gives none quietly.

#include <string>
#include <vector>

#include "Client/identity/User.h"

namespace svc {

class JsonFriendListParser
{
public:
    static std::vector<User> parseUsers(const std::string& text, int statusCode);
};

}
