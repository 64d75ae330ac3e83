#pragma once
// The leaderboard service: submits the player's scores and fetches ranked
// results. Every submitted score is queued in an encrypted local storage file
// of the account and sent again, all queued scores in one request, before
// every later operation until the server accepts or refuses it; the player's
// own result per leaderboard is cached there too and handed out when the
// server cannot be reached. Requests run one at a time, in call order, on the
// service's worker; callbacks run on the thread that pumps the event queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace svc {

class Identity;

class Leaderboard
{
public:
    enum ErrorCode : int32_t
    {
        ERROR_NOT_FOUND = 0,
        ERROR_INVALID_ARGUMENTS = 1,
        ERROR_NETWORK = 2,
        ERROR_OTHER = 3,
    };

    // One score: its leaderboard (level), account, points (-1: not set) and
    // free-form properties. Scores compare by points alone.
    class Score
    {
    public:
        Score();
        explicit Score(const std::string& level);
        Score(const std::string& level, const std::string& accountId);
        Score(const Score& other);
        Score& operator=(const Score& other);
        ~Score();

        const std::string& getLevel() const;
        const std::string& getAccountId() const;
        int64_t getPoints() const;
        void setPoints(int64_t points);
        void setProperty(const std::string& key, const std::string& value);
        bool hasProperty(const std::string& key) const;
        // "" for an absent key.
        const std::string& getProperty(const std::string& key) const;
        const std::map<std::string, std::string>& getProperties() const;

        bool operator==(const Score& other) const;
        bool operator!=(const Score& other) const;
        bool operator<(const Score& other) const;
        bool operator<=(const Score& other) const;
        bool operator>(const Score& other) const;
        bool operator>=(const Score& other) const;

        // {"accountId", "level", "points", "properties"}, compact.
        std::string toJSON() const;
        // Throws the util::JSON exceptions for text not written by toJSON.
        static Score fromJSON(const std::string& text);

    private:
        struct Fields;
        std::unique_ptr<Fields> m_fields;
    };

    // A score with its place on the leaderboard (-1: the server gave none).
    class Result
    {
    public:
        Result();
        Result(int64_t rank, const Score& score);
        Result(const Result& other);
        Result& operator=(const Result& other);
        ~Result();

        int64_t getRank() const;
        const Score& getScore() const;

    private:
        struct Fields;
        std::unique_ptr<Fields> m_fields;
    };

    using Success = std::function<void()>;
    using Failure = std::function<void(ErrorCode)>;
    using ResultSuccess = std::function<void(const Result&)>;
    using ResultsSuccess = std::function<void(const std::vector<Result>&)>;

    // Throws svc::Exception "Leaderboard::Leaderboard: Invalid 'identity' argument." for null.
    explicit Leaderboard(Identity* identity);
    // Blocks until the queued operations have ended; their callbacks are dropped.
    ~Leaderboard();
    Leaderboard(const Leaderboard&) = delete;
    Leaderboard& operator=(const Leaderboard&) = delete;

    // The player's own result; the cached one when the server cannot answer.
    void fetchScore(const std::string& leaderboard, const ResultSuccess& onSuccess, const Failure& onFailure);
    // The given accounts' results, or the player's friends' for an empty list.
    void fetchScores(const std::vector<std::string>& accountIds, const std::string& leaderboard,
                     const ResultsSuccess& onSuccess, const Failure& onFailure);
    void submitScore(const Score& score, const Success& onSuccess, const Failure& onFailure);
    // One request for all; the callbacks report on the whole batch. A batch
    // holding an invalid score is refused whole before anything is queued.
    void submitScores(const std::vector<Score>& scores, const Success& onSuccess, const Failure& onFailure);
    void matchmake(const std::string& leaderboard, int32_t offset, uint32_t amount, const ResultsSuccess& onSuccess,
                   const Failure& onFailure);
    void fetchTopScores(const std::string& leaderboard, uint32_t amount, const ResultsSuccess& onSuccess,
                        const Failure& onFailure);

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}
