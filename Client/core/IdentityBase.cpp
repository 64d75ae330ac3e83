#include "Client/core/IdentityBase.h"

#include <atomic>
#include <cstdint>

#include "Client/core/Tokens.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Mutex.h"

namespace svc {

namespace {

std::atomic<uint64_t> g_nextIdentityId{1};

// The access token a thread read last, with its expiry (no refresh token).
struct HeldToken
{
    uint64_t identity = 0;
    uint64_t generation = 0;
    Tokens token;
};

thread_local HeldToken t_heldToken;

}

// Every operation holds the mutex for its whole run.
class IdentityBase::Impl
{
public:
    bool isExpired()
    {
        lang::Mutex::Lock lock(mutex);
        return tokens.isExpired();
    }

    // The held access token when it does not count as expired. Each thread
    // keeps the token it read last with the generation it read it at; while
    // the generation stands the token is taken without the lock, so readers
    // do not wait for each other. A change of the tokens (also the reset that
    // starts a renewal) moves the generation on, and the next reader takes
    // the lock, waiting for a renewal under way.
    bool getValidAccessToken(std::string& token)
    {
        const int64_t now = lang::getWallClockMillis() / 1000;
        HeldToken& held = t_heldToken;
        if (held.identity != id || held.generation != generation.load(std::memory_order_acquire))
        {
            lang::Mutex::Lock lock(mutex);
            held.identity = id;
            held.generation = generation.load(std::memory_order_relaxed);
            held.token = Tokens(tokens.getAccessToken(), "", tokens.getExpiresAt(), "");
        }
        if (held.token.isExpiredAt(now))
            return false;
        token = held.token.getAccessToken();
        return true;
    }

    // After every change of the tokens, with the mutex held.
    void publish() { generation.fetch_add(1, std::memory_order_release); }

    void resetAccessToken()
    {
        lang::Mutex::Lock lock(mutex);
        tokens.clearAccessToken();
        publish();
    }

    std::string getAccessToken(AccessTokenRetrievalMode)
    {
        lang::Mutex::Lock lock(mutex);
        return tokens.getAccessToken();
    }

    std::string getRefreshToken()
    {
        lang::Mutex::Lock lock(mutex);
        return tokens.getRefreshToken();
    }

    std::string getSegment()
    {
        lang::Mutex::Lock lock(mutex);
        return tokens.getSegments();
    }

    void invalidateRefreshToken()
    {
        lang::Mutex::Lock lock(mutex);
        tokens.clearRefreshToken();
        publish();
    }

    void logout()
    {
        lang::Mutex::Lock lock(mutex);
        tokens.clear();
        publish();
    }

    bool isLoggedIn()
    {
        lang::Mutex::Lock lock(mutex);
        return !tokens.getAccessToken().empty();
    }

    void updateTokens(const Tokens& update)
    {
        lang::Mutex::Lock lock(mutex);
        const std::string keptSegments = tokens.getSegments();
        tokens = update;
        if (!keptSegments.empty() && update.getSegments().empty())
            tokens.setSegments(keptSegments);
        publish();
    }

    lang::Mutex mutex;
    Tokens tokens;
    const uint64_t id = g_nextIdentityId.fetch_add(1);
    std::atomic<uint64_t> generation{1};
};

IdentityBase::IdentityBase() : m_impl(new Impl()) {}

IdentityBase::~IdentityBase()
{
    delete m_impl;
}

void IdentityBase::logout()
{
    m_impl->logout();
}

bool IdentityBase::isLoggedIn()
{
    return m_impl->isLoggedIn();
}

bool IdentityBase::tryIsLoggedIn(bool& loggedIn)
{
    lang::Mutex& mutex = m_impl->mutex;
    if (!mutex.tryLock())
        return false;
    loggedIn = isLoggedIn();
    mutex.unlock();
    return true;
}

std::string IdentityBase::obtainAccessToken(AccessTokenRetrievalMode)
{
    std::string held;
    if (m_impl->getValidAccessToken(held))
        return held;
    lang::Mutex& mutex = m_impl->mutex;
    if (mutex.tryLock())
    {
        lang::Mutex::Lock lock(mutex);
        mutex.unlock();
        m_impl->resetAccessToken();
        renewTokens();
        return m_impl->getAccessToken(OwnTokenOnly);
    }
    // Another thread renews: wait for it, then look again.
    lang::Mutex::Lock lock(mutex);
    return obtainAccessToken(OwnTokenOnly);
}

std::string IdentityBase::obtainRefreshToken()
{
    if (m_impl->isExpired())
        renewTokens();
    return m_impl->getRefreshToken();
}

std::string IdentityBase::getSegment()
{
    return m_impl->getSegment();
}

std::string IdentityBase::getAccessToken()
{
    return m_impl->getAccessToken(OwnTokenOnly);
}

std::string IdentityBase::getRefreshToken()
{
    return m_impl->getRefreshToken();
}

void IdentityBase::resetAccessToken()
{
    m_impl->resetAccessToken();
}

void IdentityBase::updateTokens(const Tokens& tokens)
{
    m_impl->updateTokens(tokens);
}

void IdentityBase::invalidateRefreshToken()
{
    m_impl->invalidateRefreshToken();
}

lang::Mutex& IdentityBase::getTokenMutex()
{
    return m_impl->mutex;
}

}
