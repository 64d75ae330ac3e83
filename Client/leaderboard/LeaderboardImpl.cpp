/*
 * Queues leaderboard operations as jobs on one dispatcher and reports their outcome through posted
 * callbacks. Each job first makes the queue of unsent scores and the cache of own results those of
 * the current account, and each fetch job sends the waiting scores before its own request. Both
 * collections are written to the account's file after a change, so unsent scores survive a
 * restart. Exceptions from requests and from answer parsing are turned into error codes inside the
 * job. shutdown must come last, since enqueue needs the dispatcher it releases.
 */
#include "Client/leaderboard/LeaderboardImpl.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/LocalStorage.h"
#include "Client/core/PostCallback.h"
#include "Client/core/TaskDispatcher.h"
#include "Client/identity/Friends.h"
#include "Client/identity/Identity.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/UserProfile.h"
#include "Client/leaderboard/LeaderboardRequest.h"
#include "Client/leaderboard/ScoresBody.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char* const Tag = "LEADERBOARD";
// Must differ from -1, which fetchErrorOf takes for a network error, and from the HTTP statuses it
// names.
const int32_t BadAnswerCode = -2;

// Maps the code of an Exception: 404 gives ERROR_NOT_FOUND, while 500 and BadAnswerCode both end
// in ERROR_OTHER. fetchScore relies on the difference to decide whether a cached result may stand
// in.
Leaderboard::ErrorCode fetchErrorOf(int32_t code)
{
    switch (code)
    {
    case -1: return Leaderboard::ERROR_NETWORK;
    case 400: return Leaderboard::ERROR_INVALID_ARGUMENTS;
    case 404: return Leaderboard::ERROR_NOT_FOUND;
    default: return Leaderboard::ERROR_OTHER;
    }
}

// The reference points into the answer, so the answer must be a named object that lives as long as
// the list is used; the result of parseAnswer must not be passed in directly.
const util::JSON::Array& scoresOf(const util::JSON& answer)
{
    return answer.getArray("scores");
}

util::JSON parseAnswer(const std::string& text)
{
    util::JSON answer;
    answer.parse(text);
    return answer;
}

}

const char* const Leaderboard::Impl::KeptFileSuffix = ".unreadable";

// The identity is not owned and must outlive this object.
Leaderboard::Impl::Impl(Identity* identity) : m_dispatcher(new TaskDispatcher(true, false)), m_identity(identity)
{
    // The account comes first because loadScores builds the file name from it.
    m_loadedAccount = currentAccount();
    loadScores();
    // The listener touches nothing but an atomic flag, so it need not run as a job; fetchScores
    // reads the flag.
    m_links.push_back(lang::event::listen(friends::socialNetworkConnected,
                                          [this](User::SocialNetwork) { m_noCache = true; }));
}

// Saves nothing; that is left to shutdown.
Leaderboard::Impl::~Impl() = default;

void Leaderboard::Impl::shutdown()
{
    // The dispatcher goes first: its jobs change the queue and the cache and can post callbacks,
    // so the removal and the save below have to come after the last of them.
    m_dispatcher = nullptr;
    removeCallbackOwner(this);
    saveScores();
    m_links.clear();
}

std::string Leaderboard::Impl::fileNameOf(const std::string& accountId)
{
    return "vantor_game_scores_" + accountId;
}

// With no user the id is empty, and the scores then go to a file named by the prefix alone.
std::string Leaderboard::Impl::currentAccount() const
{
    const UserProfile* user = m_identity->getUser();
    return user == nullptr ? std::string() : std::string(user->getAccountId());
}

// Runs at the start of each job, so the job finds the queue and cache of the account that is
// current by then, not of the one at the time of the call.
void Leaderboard::Impl::followAccount()
{
    const std::string account = currentAccount();
    if (account == m_loadedAccount)
        return;
    // Must come before m_loadedAccount changes, as that names the file; otherwise the old
    // account's scores would be written to the new account's file.
    saveScores();
    m_loadedAccount = account;
    loadScores();
}

// Starts from empty collections, so nothing of the previous account stays behind when reading
// fails.
void Leaderboard::Impl::loadScores()
{
    m_scoresToSend.clear();
    m_cachedScores.clear();
    m_unreadableFile.clear();
    const std::string fileName = fileNameOf(m_loadedAccount);
    try
    {
        readScoresFile(LocalStorage(fileName).getContent(), m_scoresToSend, m_cachedScores);
    }
    catch (const std::exception&)
    {
        bool present = false;
        try
        {
            present = io::appdata::exists(fileName);
        }
        catch (const std::exception&)
        {
        }
        // Marks only a file that exists and still failed to load; a missing one holds nothing to
        // keep. saveScores acts on the mark before it replaces the file.
        if (present)
            m_unreadableFile = fileName;
    }
}

// Callbacks cannot be stored, so scores read back are queued with none and are sent without
// telling anyone. One bad entry rejects the whole text.
void Leaderboard::Impl::readScoresFile(const std::string& text, std::vector<ScoreToSend>& queue,
                                       std::map<std::string, Result>& cache)
{
    queue.clear();
    cache.clear();
    try
    {
        util::JSON content;
        content.parse(text);
        for (const util::JSON& entry : content.getArray("scoresToSend"))
            queue.push_back({Score::fromJSON(entry.getString("score")), nullptr, nullptr});
        for (const util::JSON& entry : content.getArray("cachedScores"))
        {
            const Score score = Score::fromJSON(entry.getString("score"));
            // The key has to match the one fetchScore looks up: level "3" is held under "level-3".
            // If a level occurs twice, emplace keeps the first entry.
            cache.emplace("level-" + score.getLevel(), Result(entry.getInt("rank"), score));
        }
    }
    catch (...)
    {
        // Entries read before the failure are dropped too, so the caller never gets half a file.
        // Rethrowing lets loadScores mark the file.
        queue.clear();
        cache.clear();
        throw;
    }
}

void Leaderboard::Impl::keepUnreadableFile(const std::string& fileName)
{
    // Scores in a file that could not be read are not given up: the next save would replace it.
    // Each is kept under a name of its own, so that a later one never replaces an earlier one.
    try
    {
        const std::string kept = io::appdata::setAside(fileName, KeptFileSuffix);
        lang::log::write(Tag, lang::log::Warning, "The unreadable scores file %s was kept as %s", fileName.c_str(),
                         kept.c_str());
    }
    catch (const std::exception& e)
    {
        lang::log::write(Tag, lang::log::Error, "The unreadable scores file %s could not be kept: %s", fileName.c_str(),
                         e.what());
    }
}

// Writes the whole queue and cache every time. Each "score" is the text from Score::toJSON, so it
// is JSON text inside JSON, which readScoresFile parses a second time.
void Leaderboard::Impl::saveScores()
{
    // Made an array at once so that an empty queue is still written as one; readScoresFile asks
    // for an array.
    util::JSON queued = util::JSON::Array();
    for (const ScoreToSend& entry : m_scoresToSend)
    {
        util::JSON item;
        item["score"] = entry.score.toJSON();
        queued.getArray().push_back(item);
    }
    util::JSON cached = util::JSON::Array();
    for (const auto& entry : m_cachedScores)
    {
        util::JSON item;
        item["rank"] = entry.second.getRank();
        item["score"] = entry.second.getScore().toJSON();
        cached.getArray().push_back(item);
    }
    util::JSON content;
    content["scoresToSend"] = queued;
    content["cachedScores"] = cached;

    const std::string fileName = fileNameOf(m_loadedAccount);
    // Has to happen before the storage below replaces the content. The mark is then cleared, or
    // the next save would set aside the readable file written here.
    if (m_unreadableFile == fileName)
    {
        keepUnreadableFile(fileName);
        m_unreadableFile.clear();
    }
    try
    {
        LocalStorage storage(fileName);
        storage.setContent(content.toString(false));
        storage.save();
    }
    catch (const std::exception& e)
    {
        lang::log::write(Tag, lang::log::Error, "The scores were not saved: %s", e.what());
    }
}

void Leaderboard::Impl::enqueue(const std::function<void()>& job)
{
    m_dispatcher->enqueue([this, job]() {
        followAccount();
        job();
    });
}

// The owner passed here is the one shutdown gives to removeCallbackOwner, which is how callbacks
// still waiting are dropped.
void Leaderboard::Impl::post(const std::function<void()>& callback)
{
    postCallback(this, callback);
}

// A new Score has -1 points, so one whose points were never set is refused, while zero points are
// valid.
bool Leaderboard::Impl::isValid(const Score& score)
{
    return !score.getLevel().empty() && score.getPoints() >= 0;
}

// Sends the whole queue in one request, including scores left by earlier failures or read from the
// file, so one answer decides for all of them. It uses the queue without a lock and so must be
// called from within a job.
void Leaderboard::Impl::submitAllScores()
{
    if (m_scoresToSend.empty())
        return;
    // The objects follow one another without a separator or an enclosing array:
    // {"level":"1",...}{"level":"2",...}.
    std::string plain;
    for (const ScoreToSend& entry : m_scoresToSend)
        plain += scoreSubmissionJson(entry.score).toString(false);
    try
    {
        LeaderboardRequest request("score");
        // The body is enciphered under the access token, so it can be built only once the token is
        // known. ScoresBody refers to plain, which therefore has to live until the request is
        // over.
        request.setTokenBoundBody([&plain](Request& sent, const std::string& token) {
            sent.setBody(ScoresBody(plain, token));
        });
        HttpClientScope().sendRequest(*m_identity->getIdentityBase(), request, IdentityBase::OwnTokenOnly, false);
        for (const ScoreToSend& entry : m_scoresToSend)
            if (entry.onSuccess)
                post(entry.onSuccess);
        m_scoresToSend.clear();
    }
    catch (const std::exception& e)
    {
        const Exception* failure = dynamic_cast<const Exception*>(&e);
        // An exception of another type carries no code and counts as -1, so its scores are kept.
        const int32_t status = failure == nullptr ? -1 : failure->getErrorCode();
        // A status from 400 to 499 refuses the scores and drops the queue below; 500 or -1 keeps
        // it for the next job that sends. A 404 is ERROR_INVALID_ARGUMENTS here, unlike in
        // fetchErrorOf.
        const ErrorCode code = status >= 400 && status <= 499 ? ERROR_INVALID_ARGUMENTS : ERROR_NETWORK;
        for (ScoreToSend& entry : m_scoresToSend)
        {
            if (!entry.onFailure)
                continue;
            // Copied because the entry's own callback is reset below, before the posted one runs.
            const Failure onFailure = entry.onFailure;
            post([onFailure, code]() { onFailure(code); });
            // A kept entry has now reported its outcome. Without the reset, a later attempt would
            // call the same caller again.
            entry.onFailure = nullptr;
            entry.onSuccess = nullptr;
        }
        if (code != ERROR_NETWORK)
            m_scoresToSend.clear();
    }
    // Needed after either outcome: if the sent scores stayed in the file, they would be read back
    // and sent again after a restart.
    saveScores();
}

void Leaderboard::Impl::submitScore(const Score& score, const Success& onSuccess, const Failure& onFailure)
{
    enqueue([this, score, onSuccess, onFailure]() {
        if (!isValid(score))
        {
            if (onFailure)
                post([onFailure]() { onFailure(ERROR_INVALID_ARGUMENTS); });
            return;
        }
        m_scoresToSend.push_back({score, onSuccess, onFailure});
        // On disk before the request, so that a score is not lost while it is under way.
        saveScores();
        submitAllScores();
    });
}

// All or nothing: an empty list or a single invalid score refuses the batch before anything is
// queued.
void Leaderboard::Impl::submitScores(const std::vector<Score>& scores, const Success& onSuccess,
                                     const Failure& onFailure)
{
    bool valid = !scores.empty();
    for (const Score& score : scores)
        valid = valid && isValid(score);
    if (!valid)
    {
        if (onFailure)
            post([onFailure]() { onFailure(ERROR_INVALID_ARGUMENTS); });
        return;
    }
    enqueue([this, scores, onSuccess, onFailure]() {
        for (const Score& score : scores)
            m_scoresToSend.push_back({score, nullptr, nullptr});
        // Only the last score carries the callbacks, so the batch reports once. The list is known
        // not to be empty, so back() is one of its own scores.
        m_scoresToSend.back().onSuccess = onSuccess;
        m_scoresToSend.back().onFailure = onFailure;
        saveScores();
        submitAllScores();
    });
}

// Falls back on the cached result after a network error, a malformed answer or an unexpected
// status; onSuccess then gets the older result with no sign of its age.
void Leaderboard::Impl::fetchScore(const std::string& leaderboard, const ResultSuccess& onSuccess,
                                   const Failure& onFailure)
{
    enqueue([this, leaderboard, onSuccess, onFailure]() {
        // Waiting scores go out first, so that the answer can already reflect them.
        submitAllScores();
        auto fail = [this, onFailure](ErrorCode code) {
            if (onFailure)
                post([onFailure, code]() { onFailure(code); });
        };
        if (leaderboard.empty())
            return fail(ERROR_INVALID_ARGUMENTS);
        const std::string key = "level-" + leaderboard;
        ErrorCode code = ERROR_OTHER;
        try
        {
            const LeaderboardRequest request(key);
            const net::HttpResponse response =
                HttpClientScope().sendRequestWithRetry(*m_identity->getIdentityBase(), request, IdentityBase::OwnTokenOnly);
            if (response.statusCode == 200)
            {
                // A malformed answer throws BadAnswerCode here, before the cache is touched, so
                // the last good result stays available.
                const Result result = parseOwnScore(response.body, leaderboard);
                m_cachedScores[key] = result;
                saveScores();
                if (onSuccess)
                    post([onSuccess, result]() { onSuccess(result); });
                return;
            }
        }
        catch (const Exception& e)
        {
            code = fetchErrorOf(e.getErrorCode());
            // These two are final and bypass the cache; -1 or 500, for instance, goes on to the
            // lookup below.
            if (code == ERROR_INVALID_ARGUMENTS || code == ERROR_NOT_FOUND)
                return fail(code);
        }
        catch (const std::exception&)
        {
            code = ERROR_OTHER;
        }
        const auto cached = m_cachedScores.find(key);
        if (cached == m_cachedScores.end())
            return fail(code);
        const Result result = cached->second;
        if (onSuccess)
            post([onSuccess, result]() { onSuccess(result); });
    });
}

// Has no cache to fall back on, so any failure reaches onFailure. An empty leaderboard name sends
// no query, but the waiting scores are still sent.
void Leaderboard::Impl::fetchScores(const std::vector<std::string>& accountIds, const std::string& leaderboard,
                                    const ResultsSuccess& onSuccess, const Failure& onFailure)
{
    enqueue([this, accountIds, leaderboard, onSuccess, onFailure]() {
        submitAllScores();
        ErrorCode code = ERROR_INVALID_ARGUMENTS;
        std::vector<Result> results;
        if (!leaderboard.empty())
        {
            try
            {
                util::JSON ids = util::JSON::Array();
                for (const std::string& id : accountIds)
                    ids.getArray().push_back(util::JSON(id));
                util::JSON body;
                body["type"] = "friends";
                body["query"]["ids"] = ids;
                if (accountIds.empty() && m_noCache)
                    body["query"]["noCache"] = true;
                LeaderboardRequest request("level-" + leaderboard + "/query");
                request.setBody(JsonBody(body));
                request.addHeader("Content-type: application/json");
                const net::HttpResponse response = HttpClientScope().sendRequest(
                    *m_identity->getIdentityBase(), request, IdentityBase::OwnTokenOnly, false);
                // Reached only when the request returned, so one that threw leaves the flag set
                // for the next attempt.
                m_noCache = false;
                // From here on a failure lies in the answer, such as a status other than 200, and
                // no longer in the arguments.
                code = ERROR_OTHER;
                if (response.statusCode == 200)
                {
                    results = parseScores(response.body, leaderboard);
                    if (onSuccess)
                        post([onSuccess, results]() { onSuccess(results); });
                    return;
                }
            }
            catch (const Exception& e)
            {
                code = fetchErrorOf(e.getErrorCode());
            }
            catch (const std::exception&)
            {
                code = ERROR_OTHER;
            }
        }
        if (onFailure)
            post([onFailure, code]() { onFailure(code); });
    });
}

// The shared path of fetchTopScores and matchmake. The path is appended to the level, so
// leaderboard "3" with "/query/top" asks for "level-3/query/top". An amount of zero is refused as
// an invalid argument without a request.
void Leaderboard::Impl::fetchResults(const std::string& leaderboard, uint32_t amount, const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& parameters,
                                     const ResultsSuccess& onSuccess, const Failure& onFailure)
{
    enqueue([this, leaderboard, amount, path, parameters, onSuccess, onFailure]() {
        submitAllScores();
        ErrorCode code = ERROR_INVALID_ARGUMENTS;
        if (!leaderboard.empty() && amount != 0)
        {
            try
            {
                LeaderboardRequest request("level-" + leaderboard + path);
                for (const auto& parameter : parameters)
                    request.addParameter(parameter);
                const net::HttpResponse response = HttpClientScope().sendRequestWithRetry(
                    *m_identity->getIdentityBase(), request, IdentityBase::OwnTokenOnly);
                code = ERROR_OTHER;
                if (response.statusCode == 200)
                {
                    const std::vector<Result> results = parseScores(response.body, leaderboard);
                    if (onSuccess)
                        post([onSuccess, results]() { onSuccess(results); });
                    return;
                }
            }
            catch (const Exception& e)
            {
                code = fetchErrorOf(e.getErrorCode());
            }
            catch (const std::exception&)
            {
                code = ERROR_OTHER;
            }
        }
        if (onFailure)
            post([onFailure, code]() { onFailure(code); });
    });
}

void Leaderboard::Impl::fetchTopScores(const std::string& leaderboard, uint32_t amount,
                                       const ResultsSuccess& onSuccess, const Failure& onFailure)
{
    fetchResults(leaderboard, amount, "/query/top", {{"amount", std::to_string(amount)}}, onSuccess, onFailure);
}

void Leaderboard::Impl::matchmake(const std::string& leaderboard, int32_t offset, uint32_t amount,
                                  const ResultsSuccess& onSuccess, const Failure& onFailure)
{
    std::vector<std::pair<std::string, std::string>> parameters = {{"amount", std::to_string(amount)}};
    // An offset of zero is left out of the request; a negative one is sent with its sign, as "-5".
    if (offset != 0)
        parameters.emplace_back("offset", std::to_string(offset));
    fetchResults(leaderboard, amount, "/match", parameters, onSuccess, onFailure);
}

// The account id is not part of the entry. Properties are written after the points, so one named
// "points" replaces them: 10 points and a property "points" of "99" give "points":"99".
util::JSON Leaderboard::Impl::scoreSubmissionJson(const Score& score)
{
    util::JSON entry;
    entry["level"] = score.getLevel();
    util::JSON& points = entry["score"];
    points["points"] = score.getPoints();
    for (const auto& property : score.getProperties())
        points[property.first] = property.second;
    return entry;
}

// The level comes from the caller, not from the answer.
// {"points":50,"ranking":{"rank":2},"time":7,"label":"x"} gives 50 points, rank 2 and the property
// "time" as "7"; "label" is skipped because it is not a number. Without a "score", points and rank
// both stay -1, but a "ranking" that lacks its "rank" is an error.
Leaderboard::Result Leaderboard::Impl::parseScoreEntry(const util::JSON& entry, const std::string& leaderboard)
{
    Score score(leaderboard, entry.getString("accountId"));
    int64_t rank = -1;
    if (entry.hasKey("score"))
    {
        for (const auto& member : entry.getObject("score"))
        {
            if (member.first == "points")
                score.setPoints(member.second.getLong());
            else if (member.first == "ranking")
                rank = member.second.getInt("rank");
            else if (member.second.isNumber())
                score.setProperty(member.first, member.second.toString(false));
        }
    }
    return Result(rank, score);
}

std::vector<Leaderboard::Result> Leaderboard::Impl::parseScores(const std::string& text,
                                                                const std::string& leaderboard)
{
    try
    {
        const util::JSON answer = parseAnswer(text);
        const util::JSON::Array& entries = scoresOf(answer);
        std::vector<Result> results;
        results.reserve(entries.size());
        for (const util::JSON& entry : entries)
            results.push_back(parseScoreEntry(entry, leaderboard));
        return results;
    }
    catch (const util::JSON::JSONException& e)
    {
        // Changed to an Exception so that the fetching jobs see a code that fetchErrorOf can map.
        throw Exception(e.what(), BadAnswerCode);
    }
}

Leaderboard::Result Leaderboard::Impl::parseOwnScore(const std::string& text, const std::string& leaderboard)
{
    try
    {
        const util::JSON answer = parseAnswer(text);
        const util::JSON::Array& entries = scoresOf(answer);
        // front() needs at least one entry. The handler below is for JSONException, so this
        // Exception passes it with its own message.
        if (entries.empty())
            throw Exception("Leaderboard: the answer holds no score.", BadAnswerCode);
        return parseScoreEntry(entries.front(), leaderboard);
    }
    catch (const util::JSON::JSONException& e)
    {
        throw Exception(e.what(), BadAnswerCode);
    }
}

}
