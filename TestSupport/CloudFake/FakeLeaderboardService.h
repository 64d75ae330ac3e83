#pragma once
// The leaderboard service of the cloud fake, under "/leaderboard/1.0/",
// authorised by an account's access token (401 otherwise):
// - POST "score": the body is base64url of AES-128-CBC (zero vector, PKCS#7)
//   under the first 16 bytes of the SHA-1 of the request's own access token,
//   holding submission entries back to back ({"level", "score": {"points",
//   numeric properties}}); keeps the last points per level and account. 400
//   for a body that does not decrypt or an entry without "level" or with
//   missing, negative or non-numeric "points" (nothing of it is kept).
// For each added leaderboard L, answering {"scores": [{"accountId", "score":
// {"points", properties..., "ranking": {"rank"}}}]} ranked by points, highest first:
// - GET "level-L": the account's own entry; 404 when it has none;
// - POST "level-L/query" {"type", "query": {"ids", "noCache"}}: the given
//   accounts, or with no ids the account and its friends;
// - GET "level-L/query/top?amount=N": the first N;
// - GET "level-L/match?amount=N[&offset=K]": N entries from the account's
//   place moved by K.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeLeaderboardService
{
public:
    static const char* const ScorePath;

    explicit FakeLeaderboardService(CloudFake& fake);
    FakeLeaderboardService(const FakeLeaderboardService&) = delete;
    FakeLeaderboardService& operator=(const FakeLeaderboardService&) = delete;

    static std::string levelPath(const std::string& leaderboard);
    // Installs the routes of a leaderboard.
    void addLeaderboard(const std::string& leaderboard);
    void setFriends(const std::string& accountId, const std::vector<std::string>& friendIds);
    void setPoints(const std::string& leaderboard, const std::string& accountId, int64_t points);
    // -1 when the account has no points there.
    int64_t pointsOf(const std::string& leaderboard, const std::string& accountId) const;
    // The decrypted entries of every accepted or refused submission, in order.
    std::vector<std::vector<std::string>> submissions() const;

    // What the client's body decrypts to under the token; false when it does not.
    static bool decryptScores(const std::string& body, const std::string& accessToken, std::string& plain);
    // Back-to-back JSON objects as separate texts.
    static std::vector<std::string> splitObjects(const std::string& text);

private:
    struct Entry
    {
        int64_t points = -1;
        std::map<std::string, std::string> properties;  // numeric texts
    };
    using Board = std::map<std::string, Entry>;

    std::string accountOf(const RecordedRequest& request) const;
    LoopbackReply score(const RecordedRequest& request);
    // Accounts of the board by points, highest first.
    std::vector<std::string> ranking(const Board& board) const;
    std::string answer(const std::string& leaderboard, const std::vector<std::string>& accounts) const;

    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    std::map<std::string, Board> m_boards;
    std::map<std::string, std::vector<std::string>> m_friends;
    std::vector<std::vector<std::string>> m_submissions;
};

}
