#pragma once
// What both matchmakers share: their requests ("matchmaking", "1.0"), names
// made into one path segment, and the readers of their answers. The readers
// take any text: malformed answers end in their documented results.

#include <string>
#include <vector>

#include "Client/core/ServiceRequest.h"
#include "Client/core/Variant.h"

namespace util {
class JSON;
}

namespace svc {

class MatchmakerRequest : public ServiceRequest
{
public:
    explicit MatchmakerRequest(const std::string& path);
};

// A match or lobby name as one path segment: every byte outside letters,
// digits, "-", "_", "." and "~" is percent-encoded, and so are the dots of
// "." and "..". Ordinary names are unchanged.
std::string matchmakingPathSegment(const std::string& name);

// Entries without a JSON form are left out with an INFO line; the null when none is left.
util::JSON variantMapToJson(const VariantMap& values);
// Members of a JSON object as variants; never throws. Text that is not an
// object gives the members read so far (none) and an ERROR line.
VariantMap jsonToMapOfVariant(const std::string& text);
// The "attributes" object of a stored-attributes answer; empty when it has none.
VariantMap parseAttributesResponse(const std::string& body);
// The "id" of each element of "accounts"; throws for anything else.
std::vector<std::string> parseMatchResponse(const std::string& body);

struct LobbyList
{
    std::vector<std::string> names;
    bool complete = false;  // false: the answer could not be read to its end
};
LobbyList parseLobbyList(const std::string& body);

struct JoinAnswer
{
    std::vector<std::string> accounts;
    std::string flowId;
    bool complete = false;
};
JoinAnswer parseJoinResponse(const std::string& body);

}
