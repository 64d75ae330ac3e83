/*
 * Keeps score boards for the cloud fake and answers them ranked. A POST to ScorePath is decrypted
 * with a key made from the caller's access token, cut into single entries, checked and stored by
 * board and account; the read routes that addLeaderboard() registers for a board pick accounts
 * from ranking() and have answer() write them out. Each handler first asks the identity service
 * for the caller's account and only then locks m_mutex, which guards boards, friends and
 * submissions. ranking() and answer() do not lock and expect the caller to have done so.
 */
#include "TestSupport/CloudFake/FakeLeaderboardService.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

const char* const FakeLeaderboardService::ScorePath = "/leaderboard/1.0/score";

namespace {

const LoopbackReply LeaderboardUnauthorized = LoopbackReply::json(401, "{}");

std::string queryValue(const RecordedRequest& request, const std::string& name)
{
    return formValue(parseForm(request.query), name);
}

}

FakeLeaderboardService::FakeLeaderboardService(CloudFake& fake) : m_fake(fake)
{
    fake.route("POST", ScorePath, [this](const RecordedRequest& request) { return score(request); });
}

std::string FakeLeaderboardService::levelPath(const std::string& leaderboard)
{
    return "/leaderboard/1.0/level-" + leaderboard;
}

std::string FakeLeaderboardService::accountOf(const RecordedRequest& request) const
{
    return m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
}

// Undoes base64url, then AES-128-CBC with the padding OpenSSL applies by default. The key is the
// first 16 of the 20 SHA-1 bytes of the access token, so a body made under another token normally
// fails at the padding. On false, plain is left untouched.
bool FakeLeaderboardService::decryptScores(const std::string& body, const std::string& accessToken, std::string& plain)
{
    std::string cipher;
    try
    {
        cipher = util::decodeBase64Url(body);
    }
    catch (const std::exception&)
    {
        return false;
    }
    if (cipher.empty() || cipher.size() % 16 != 0)
        return false;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(accessToken.data()), accessToken.size(), digest);
    const unsigned char iv[16] = {};
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // One block more than the input, the room OpenSSL asks for in a decrypt update with padding
    // on.
    std::string out(cipher.size() + 16, '\0');
    int written = 0;
    int last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, digest, iv) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(&out[0]), &written,
                          reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(&out[0]) + written, &last) != 1)
        return false;
    // The update holds back the last block until the final call strips its padding. With 20 bytes
    // of text in a 32-byte cipher, written is 16 and last is 4, so 20 bytes are kept.
    plain = out.substr(0, static_cast<size_t>(written + last));
    return true;
}

// Cuts out each outermost {...} with its text unchanged and skips what lies between, such as
// brackets and commas. [{"a":{"b":1}},{"c":"}"}] gives {"a":{"b":1}} and {"c":"}"}: the inner
// object only raises depth to 2, and the brace inside the string is not counted. An object that is
// never closed is dropped.
std::vector<std::string> FakeLeaderboardService::splitObjects(const std::string& text)
{
    std::vector<std::string> objects;
    int depth = 0;
    bool inString = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' && depth++ == 0)
            start = i;
        else if (c == '}' && --depth == 0)
            objects.push_back(text.substr(start, i - start + 1));
    }
    return objects;
}

LoopbackReply FakeLeaderboardService::score(const RecordedRequest& request)
{
    const std::string account = accountOf(request);
    if (account.empty())
        return LeaderboardUnauthorized;
    std::string plain;
    if (!decryptScores(request.body, request.header("X-Access-Token"), plain))
        return LoopbackReply::json(400, "{\"error\":\"body does not decrypt\"}");
    const std::vector<std::string> texts = splitObjects(plain);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before the entries are checked, so submissions() also shows bodies that decrypted
    // but were then refused, including an empty list for one without objects.
    m_submissions.push_back(texts);
    // Entries gather here first and reach the boards only when all of them are good; one bad entry
    // refuses the whole body and changes no score.
    std::vector<std::pair<std::string, Entry>> accepted;
    for (const std::string& text : texts)
    {
        util::JSON entry;
        try
        {
            entry.parse(text);
            const util::JSON& score = entry.at("score");
            if (!entry.hasString("level") || !score.hasNumber("points") || score.getLong("points") < 0)
                return LoopbackReply::json(400, "{\"error\":\"bad score\"}");
            Entry kept;
            kept.points = score.getLong("points");
            // Further numeric members are kept as JSON text for answer() to give back; members of
            // other types are dropped without an error.
            for (const auto& member : score.getObject())
                if (member.first != "points" && member.second.isNumber())
                    kept.properties[member.first] = member.second.toString(false);
            accepted.emplace_back(entry.getString("level"), kept);
        }
        catch (const std::exception&)
        {
            return LoopbackReply::json(400, "{\"error\":\"bad entry\"}");
        }
    }
    if (texts.empty())
        return LoopbackReply::json(400, "{\"error\":\"no scores\"}");
    // The newest entry replaces the old one with all its properties, even when its points are
    // lower. If one body names a level twice, the later entry stays. A level not added before gets
    // a board here, but no read routes.
    for (const auto& entry : accepted)
        m_boards[entry.first][account] = entry.second;
    return LoopbackReply::json(200, "{}");
}

std::vector<std::string> FakeLeaderboardService::ranking(const Board& board) const
{
    std::vector<std::string> accounts;
    for (const auto& entry : board)
        accounts.push_back(entry.first);
    // Highest points first. The sort is stable, so equal scores keep the order in which the board
    // lists them: a 50, b 90, c 50 becomes b, a, c.
    std::stable_sort(accounts.begin(), accounts.end(), [&board](const std::string& a, const std::string& b) {
        return board.at(a).points > board.at(b).points;
    });
    return accounts;
}

// Writes the accounts in the order given and leaves out those without an entry. The board must
// exist, since at() throws otherwise.
std::string FakeLeaderboardService::answer(const std::string& leaderboard,
                                           const std::vector<std::string>& accounts) const
{
    const Board& board = m_boards.at(leaderboard);
    util::JSON scores = util::JSON::Array();
    for (const std::string& account : accounts)
    {
        const auto found = board.find(account);
        if (found == board.end())
            continue;
        // The rank counts everyone on the board with more points, not just the accounts asked for.
        // Equal scores share a rank and the next one skips: 90, 50, 50, 10 rank 1, 2, 2, 4.
        int64_t rank = 1;
        for (const auto& other : board)
            rank += other.second.points > found->second.points ? 1 : 0;
        util::JSON item;
        item["accountId"] = account;
        // Refers into item, so it has to be filled in before item is added to the list below.
        util::JSON& score = item["score"];
        score["points"] = found->second.points;
        score["ranking"]["rank"] = rank;
        for (const auto& property : found->second.properties)
        {
            util::JSON number;
            // The stored text is a bare number; it is parsed as the sole element of an array and
            // taken out again, so it goes out as a number and not as a string.
            number.parse("[" + property.second + "]");
            score[property.first] = number.getArray().front();
        }
        scores.getArray().push_back(item);
    }
    util::JSON result;
    result["scores"] = scores;
    return result.toString(false);
}

// Has to be called before a board can be read. A repeated call keeps the scores already there. The
// inner block releases the mutex before the routes are registered.
void FakeLeaderboardService::addLeaderboard(const std::string& leaderboard)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_boards[leaderboard];
    }
    const std::string path = levelPath(leaderboard);
    m_fake.route("GET", path, [this, leaderboard](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return LeaderboardUnauthorized;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_boards[leaderboard].count(account) == 0)
            return LoopbackReply::json(404, "{}");
        return LoopbackReply::json(200, answer(leaderboard, {account}));
    });
    m_fake.route("POST", path + "/query", [this, leaderboard](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return LeaderboardUnauthorized;
        std::vector<std::string> ids;
        try
        {
            util::JSON body;
            body.parse(request.body);
            for (const util::JSON& id : body.at("query").getArray("ids"))
                ids.push_back(id.getString());
        }
        catch (const std::exception&)
        {
            return LoopbackReply::json(400, "{}");
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without ids the query means the caller and its friends; with ids the caller is included
        // only if named. ids is a copy, so adding the caller does not change the stored friend
        // list.
        if (ids.empty())
        {
            ids = m_friends[account];
            ids.push_back(account);
        }
        std::vector<std::string> ranked;
        // Filtering the full ranking gives the order by points and drops repeated ids. If a has
        // 10, b 30 and c 20, and b is a friend of a, the answer to a is b with rank 1, then a with
        // rank 3.
        for (const std::string& id : ranking(m_boards[leaderboard]))
            if (std::find(ids.begin(), ids.end(), id) != ids.end())
                ranked.push_back(id);
        return LoopbackReply::json(200, answer(leaderboard, ranked));
    });
    m_fake.route("GET", path + "/query/top", [this, leaderboard](const RecordedRequest& request) {
        if (accountOf(request).empty())
            return LeaderboardUnauthorized;
        const int64_t amount = std::atoll(queryValue(request, "amount").c_str());
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> ranked = ranking(m_boards[leaderboard]);
        // An amount below zero, or text that is not a number, which atoll reads as 0, gives an
        // empty list; one larger than the board gives the whole board.
        ranked.resize(std::min<size_t>(ranked.size(), static_cast<size_t>(std::max<int64_t>(amount, 0))));
        return LoopbackReply::json(200, answer(leaderboard, ranked));
    });
    m_fake.route("GET", path + "/match", [this, leaderboard](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return LeaderboardUnauthorized;
        const int64_t amount = std::atoll(queryValue(request, "amount").c_str());
        const int64_t offset = std::atoll(queryValue(request, "offset").c_str());
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::vector<std::string> ranked = ranking(m_boards[leaderboard]);
        const auto own = std::find(ranked.begin(), ranked.end(), account);
        // The window starts at the caller's place plus offset, or at the top plus offset when the
        // caller has no score. With ten accounts, the caller at index 4, offset -2 and amount 5,
        // start is 2 and end is 7, so ranks 3 to 7 go out if no scores are equal.
        int64_t start = (own == ranked.end() ? 0 : own - ranked.begin()) + offset;
        // A start before the top moves to 0 without shortening the window: index 1 with offset -3
        // and amount 5 still gives five accounts. A start past the end gives none.
        start = std::max<int64_t>(0, std::min<int64_t>(start, static_cast<int64_t>(ranked.size())));
        const int64_t end = std::min<int64_t>(start + std::max<int64_t>(amount, 0), static_cast<int64_t>(ranked.size()));
        return LoopbackReply::json(200, answer(leaderboard, std::vector<std::string>(ranked.begin() + start,
                                                                                     ranked.begin() + end)));
    });
}

// Replaces the account's list and works one way: the friends do not get this account in theirs.
void FakeLeaderboardService::setFriends(const std::string& accountId, const std::vector<std::string>& friendIds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_friends[accountId] = friendIds;
}

// Changes only the points, so properties from an earlier submission stay. It creates a missing
// board or entry, but a board made this way has no read routes until addLeaderboard().
void FakeLeaderboardService::setPoints(const std::string& leaderboard, const std::string& accountId, int64_t points)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boards[leaderboard][accountId].points = points;
}

// Answers -1 when the board or the entry is missing, which cannot be mistaken for a submitted
// score, since score() refuses negative points.
int64_t FakeLeaderboardService::pointsOf(const std::string& leaderboard, const std::string& accountId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto board = m_boards.find(leaderboard);
    if (board == m_boards.end())
        return -1;
    const auto entry = board->second.find(accountId);
    return entry == board->second.end() ? -1 : entry->second.points;
}

std::vector<std::vector<std::string>> FakeLeaderboardService::submissions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_submissions;
}

}
