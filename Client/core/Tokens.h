#pragma once
// The tokens of a logged-in identity. They count as expired without an access
// token, never with an access token and no known expiry (0), and otherwise
// ten minutes before the expiry on the wall clock.

#include <cstdint>
#include <string>

namespace util {
class JSON;
}

namespace svc {

class Tokens
{
public:
    static constexpr int64_t EarlyExpirySeconds = 600;

    Tokens();
    Tokens(const std::string& accessToken, const std::string& refreshToken, int64_t expiresAt,
           const std::string& segments);
    // Only a stored refresh token is known.
    Tokens(const std::string& refreshToken, const std::string& segments);
    // From a login answer: "segments" (integers, joined by ", ") and "userAuth"
    // with "accessToken", "refreshToken" and "expiresIn" seconds from now.
    // Throws the JSON reader's exceptions for a missing key or a wrong kind.
    explicit Tokens(const util::JSON& answer);

    bool isExpired() const;
    // As isExpired, at the given wall-clock time in seconds since 1970.
    bool isExpiredAt(int64_t nowSeconds) const;

    std::string getAccessToken() const { return m_accessToken; }
    std::string getRefreshToken() const { return m_refreshToken; }
    std::string getSegments() const { return m_segments; }
    // Seconds since 1970; 0 when no expiry is known.
    int64_t getExpiresAt() const { return m_expiresAt; }

    void clear();
    void clearAccessToken();
    void clearRefreshToken();
    void setSegments(const std::string& segments);

private:
    std::string m_accessToken;
    std::string m_refreshToken;
    std::string m_segments;
    int64_t m_expiresAt;
};

}
