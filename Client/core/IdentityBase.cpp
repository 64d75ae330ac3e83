#include "Client/core/IdentityBase.h"

#include "Client/core/Tokens.h"
#include "Quillon/source/lang/Mutex.h"

namespace svc {

// Every operation holds the mutex for its whole run.
class IdentityBase::Impl
{
public:
    bool isExpired()
    {
        lang::Mutex::Lock lock(mutex);
        return tokens.isExpired();
    }

    void resetAccessToken()
    {
        lang::Mutex::Lock lock(mutex);
        tokens.clearAccessToken();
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
    }

    void logout()
    {
        lang::Mutex::Lock lock(mutex);
        tokens.clear();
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
    }

    lang::Mutex mutex;
    Tokens tokens;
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

std::string IdentityBase::obtainAccessToken(AccessTokenRetrievalMode)
{
    if (!m_impl->isExpired())
        return m_impl->getAccessToken(OwnTokenOnly);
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
