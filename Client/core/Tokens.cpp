/*
 * Builds token sets from stored values or a login answer and decides when the access token is due
 * for renewal. Lifetimes are turned into absolute wall-clock seconds on arrival, so later checks
 * need only the current time.
 */
#include "Client/core/Tokens.h"

#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

int64_t wallClockSeconds()
{
    return lang::getWallClockMillis() / 1000;
}

}

Tokens::Tokens() : m_expiresAt(0) {}

Tokens::Tokens(const std::string& accessToken, const std::string& refreshToken, int64_t expiresAt,
               const std::string& segments)
    : m_accessToken(accessToken), m_refreshToken(refreshToken), m_segments(segments), m_expiresAt(expiresAt)
{
}

// With no access token, such a set counts as expired at once, although its expiry is 0.
Tokens::Tokens(const std::string& refreshToken, const std::string& segments)
    : m_refreshToken(refreshToken), m_segments(segments), m_expiresAt(0)
{
}

Tokens::Tokens(const util::JSON& answer) : m_expiresAt(0)
{
    for (const util::JSON& segment : answer.getArray("segments"))
    {
        // The separator goes before every segment but the first, so [3,7] becomes "3, 7".
        if (!m_segments.empty())
            m_segments += ", ";
        m_segments += std::to_string(segment.getLong());
    }
    const util::JSON& auth = answer["userAuth"];
    m_accessToken = auth.getString("accessToken");
    m_refreshToken = auth.getString("refreshToken");
    m_expiresAt = wallClockSeconds() + auth.getInt("expiresIn");
}

bool Tokens::isExpired() const
{
    return isExpiredAt(wallClockSeconds());
}

bool Tokens::isExpiredAt(int64_t nowSeconds) const
{
    if (m_accessToken.empty())
        return true;
    if (m_expiresAt == 0)
        return false;
    // With an expiry of 10000, the tokens count as expired from 9400 on.
    return nowSeconds >= m_expiresAt - EarlyExpirySeconds;
}

void Tokens::clear()
{
    m_accessToken.clear();
    m_refreshToken.clear();
    m_segments.clear();
    m_expiresAt = 0;
}

void Tokens::clearAccessToken()
{
    m_accessToken.clear();
}

void Tokens::clearRefreshToken()
{
    m_refreshToken.clear();
}

void Tokens::setSegments(const std::string& segments)
{
    m_segments = segments;
}

}
