#pragma once
// Request signing with OAuth 1.0a and HMAC-SHA1: the signature base string
// of the method, the base URL and the normalized parameters (the request's
// own and the protocol's), signed with the consumer secret and the token
// secret, and the Authorization header that carries it. The nonce and the
// timestamp come from sources a test may replace. Any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/SocialAccounts/Account.h"

namespace socialaccounts
{
using Parameters = std::vector<std::pair<std::string, std::string>>;

// Every byte but the unreserved characters (letters, digits, "-", ".", "_",
// "~") as "%XX" with upper-case digits.
std::string PercentEncode(const std::string& text);

// The scheme and host in lower case, a default port left out, the path kept;
// the query and fragment dropped.
std::string BaseStringURI(const std::string& url);
// METHOD&uri&params: the pairs encoded, sorted by name then value, joined by
// "=" and "&", and the three parts encoded once more.
std::string SignatureBaseString(const std::string& method, const std::string& url, const Parameters& parameters);
// Base64 of HMAC-SHA1 over the base string, keyed by the encoded consumer
// secret and the encoded token secret joined by "&".
std::string HmacSha1Signature(const std::string& baseString, const std::string& consumerSecret,
                              const std::string& tokenSecret);

class OAuthSigner
{
public:
    // The token may be empty (requests made for the application alone).
    explicit OAuthSigner(const Credential& credential) : m_Credential(credential) {}

    // The header value ("OAuth oauth_consumer_key=\"...\", ...") for the
    // request; the parameters are those of the query or the form body.
    std::string AuthorizationHeader(const std::string& method, const std::string& url,
                                    const Parameters& parameters) const;

    // Random 32-character alphanumeric nonces and the wall clock's seconds by
    // default; empty functions restore them.
    static void SetNonceSource(std::function<std::string()> source);
    static void SetClock(std::function<int64_t()> clock);

private:
    Credential m_Credential;
};
}  // namespace socialaccounts
