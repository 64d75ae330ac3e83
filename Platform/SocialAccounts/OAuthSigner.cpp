#include "Platform/SocialAccounts/OAuthSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>

namespace socialaccounts
{
namespace
{
std::mutex& SourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<std::string()>& NonceSource()
{
    static std::function<std::string()> source;
    return source;
}

std::function<int64_t()>& Clock()
{
    static std::function<int64_t()> clock;
    return clock;
}

std::string RandomNonce()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof(bytes)) != 1)
        return std::to_string(std::time(nullptr));
    std::string nonce;
    for (unsigned char byte : bytes)
        nonce += kAlphabet[byte % 62];
    return nonce;
}

std::string Base64(const unsigned char* bytes, size_t length)
{
    std::string out(4 * ((length + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes, static_cast<int>(length));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

std::string PercentEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
        {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::string BaseStringURI(const std::string& url)
{
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return url;
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    const size_t hostStart = schemeEnd + 3;
    size_t pathStart = url.find_first_of("/?#", hostStart);
    if (pathStart == std::string::npos)
        pathStart = url.size();
    std::string authority = Lower(url.substr(hostStart, pathStart - hostStart));
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos)
    {
        const std::string port = authority.substr(colon + 1);
        if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443"))
            authority.resize(colon);
    }
    std::string path;
    if (pathStart < url.size() && url[pathStart] == '/')
    {
        const size_t pathEnd = url.find_first_of("?#", pathStart);
        path = url.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
    }
    if (path.empty())
        path = "/";
    return scheme + "://" + authority + path;
}

std::string SignatureBaseString(const std::string& method, const std::string& url, const Parameters& parameters)
{
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& parameter : parameters)
        encoded.emplace_back(PercentEncode(parameter.first), PercentEncode(parameter.second));
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& parameter : encoded)
    {
        if (!normalized.empty())
            normalized += '&';
        normalized += parameter.first + "=" + parameter.second;
    }
    std::string upper = method;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return PercentEncode(upper) + "&" + PercentEncode(BaseStringURI(url)) + "&" + PercentEncode(normalized);
}

std::string HmacSha1Signature(const std::string& baseString, const std::string& consumerSecret,
                              const std::string& tokenSecret)
{
    const std::string key = PercentEncode(consumerSecret) + "&" + PercentEncode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(baseString.data()),
         baseString.size(), digest, &length);
    return Base64(digest, length);
}

std::string OAuthSigner::AuthorizationHeader(const std::string& method, const std::string& url,
                                             const Parameters& parameters) const
{
    std::string nonce;
    int64_t timestamp = 0;
    {
        std::lock_guard<std::mutex> lock(SourceMutex());
        nonce = NonceSource() ? NonceSource()() : RandomNonce();
        timestamp = Clock() ? Clock()() : static_cast<int64_t>(std::time(nullptr));
    }
    Parameters protocol = {{"oauth_consumer_key", m_Credential.consumerKey},
                           {"oauth_nonce", nonce},
                           {"oauth_signature_method", "HMAC-SHA1"},
                           {"oauth_timestamp", std::to_string(timestamp)}};
    if (!m_Credential.token.empty())
        protocol.emplace_back("oauth_token", m_Credential.token);
    protocol.emplace_back("oauth_version", "1.0");

    Parameters all = parameters;
    all.insert(all.end(), protocol.begin(), protocol.end());
    const std::string signature =
        HmacSha1Signature(SignatureBaseString(method, url, all), m_Credential.consumerSecret, m_Credential.tokenSecret);
    protocol.emplace_back("oauth_signature", signature);
    std::sort(protocol.begin(), protocol.end());

    std::string header = "OAuth ";
    for (size_t i = 0; i < protocol.size(); ++i)
    {
        if (i != 0)
            header += ", ";
        header += PercentEncode(protocol[i].first) + "=\"" + PercentEncode(protocol[i].second) + "\"";
    }
    return header;
}

void OAuthSigner::SetNonceSource(std::function<std::string()> source)
{
    std::lock_guard<std::mutex> lock(SourceMutex());
    NonceSource() = std::move(source);
}

void OAuthSigner::SetClock(std::function<int64_t()> clock)
{
    std::lock_guard<std::mutex> lock(SourceMutex());
    Clock() = std::move(clock);
}
}  // namespace socialaccounts
