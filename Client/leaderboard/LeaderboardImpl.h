#pragma once
// The leaderboard service's implementation: the queue of scores to send and
// the cache of own results, both of the account they were loaded for and kept
// in that account's local storage file, the worker that runs the operations,
// and the converters between scores and the service's JSON.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/leaderboard/Leaderboard.h"
#include "Quillon/source/lang/Ptr.h"

namespace lang {
namespace event {
class Link;
}
}

namespace util {
class JSON;
}

namespace svc {

class TaskDispatcher;

class Leaderboard::Impl
{
public:
    struct ScoreToSend
    {
        Score score;
        Success onSuccess;
        Failure onFailure;
    };

    // A file that could not be read is kept before it is replaced, as its
    // name, this suffix, "." and a unique ending.
    static const char* const KeptFileSuffix;

    explicit Impl(Identity* identity);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Waits for the queued operations, drops their callbacks still queued and saves the file.
    void shutdown();

    void fetchScore(const std::string& leaderboard, const ResultSuccess& onSuccess, const Failure& onFailure);
    void fetchScores(const std::vector<std::string>& accountIds, const std::string& leaderboard,
                     const ResultsSuccess& onSuccess, const Failure& onFailure);
    void submitScore(const Score& score, const Success& onSuccess, const Failure& onFailure);
    void submitScores(const std::vector<Score>& scores, const Success& onSuccess, const Failure& onFailure);
    void matchmake(const std::string& leaderboard, int32_t offset, uint32_t amount, const ResultsSuccess& onSuccess,
                   const Failure& onFailure);
    void fetchTopScores(const std::string& leaderboard, uint32_t amount, const ResultsSuccess& onSuccess,
                        const Failure& onFailure);

    // {"level", "score": {"points", properties...}}.
    static util::JSON scoreSubmissionJson(const Score& score);
    static Result parseScoreEntry(const util::JSON& entry, const std::string& leaderboard);
    // Both throw svc::Exception code -2 for an answer of the wrong form; an
    // empty "scores" has no own score.
    static std::vector<Result> parseScores(const std::string& text, const std::string& leaderboard);
    static Result parseOwnScore(const std::string& text, const std::string& leaderboard);
    // "vantor_game_scores_" + the account id.
    static std::string fileNameOf(const std::string& accountId);
    // The queue and cache of a scores file's text; throws for text of the wrong
    // form, leaving both empty.
    static void readScoresFile(const std::string& content, std::vector<ScoreToSend>& queue,
                               std::map<std::string, Result>& cache);

private:
    static bool isValid(const Score& score);
    std::string currentAccount() const;
    // Switches queue and cache to the current account's file when it changed.
    void followAccount();
    void loadScores();
    void saveScores();
    void keepUnreadableFile(const std::string& fileName);
    void submitAllScores();
    void enqueue(const std::function<void()>& job);
    void post(const std::function<void()>& callback);
    void fetchResults(const std::string& leaderboard, uint32_t amount, const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& parameters,
                      const ResultsSuccess& onSuccess, const Failure& onFailure);

    std::vector<ScoreToSend> m_scoresToSend;
    std::map<std::string, Result> m_cachedScores;
    lang::Ptr<TaskDispatcher> m_dispatcher;
    Identity* m_identity;
    std::atomic<bool> m_noCache{false};
    std::vector<lang::Ptr<lang::event::Link>> m_links;
    // The account whose queue and cache are held; the file that failed to load, if any.
    std::string m_loadedAccount;
    std::string m_unreadableFile;
};

}
