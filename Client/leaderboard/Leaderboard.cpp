#include "Client/leaderboard/Leaderboard.h"

#include "Client/core/Exception.h"
#include "Client/leaderboard/LeaderboardImpl.h"

namespace svc {

Leaderboard::Leaderboard(Identity* identity)
{
    if (identity == nullptr)
        throw Exception("Leaderboard::Leaderboard: Invalid 'identity' argument.");
    m_impl = std::make_shared<Impl>(identity);
}

Leaderboard::~Leaderboard()
{
    m_impl->shutdown();
}

void Leaderboard::fetchScore(const std::string& leaderboard, const ResultSuccess& onSuccess, const Failure& onFailure)
{
    m_impl->fetchScore(leaderboard, onSuccess, onFailure);
}

void Leaderboard::fetchScores(const std::vector<std::string>& accountIds, const std::string& leaderboard,
                              const ResultsSuccess& onSuccess, const Failure& onFailure)
{
    m_impl->fetchScores(accountIds, leaderboard, onSuccess, onFailure);
}

void Leaderboard::submitScore(const Score& score, const Success& onSuccess, const Failure& onFailure)
{
    m_impl->submitScore(score, onSuccess, onFailure);
}

void Leaderboard::submitScores(const std::vector<Score>& scores, const Success& onSuccess, const Failure& onFailure)
{
    m_impl->submitScores(scores, onSuccess, onFailure);
}

void Leaderboard::matchmake(const std::string& leaderboard, int32_t offset, uint32_t amount,
                            const ResultsSuccess& onSuccess, const Failure& onFailure)
{
    m_impl->matchmake(leaderboard, offset, amount, onSuccess, onFailure);
}

void Leaderboard::fetchTopScores(const std::string& leaderboard, uint32_t amount, const ResultsSuccess& onSuccess,
                                 const Failure& onFailure)
{
    m_impl->fetchTopScores(leaderboard, amount, onSuccess, onFailure);
}

}
