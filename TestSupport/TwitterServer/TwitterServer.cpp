/*
 * Plays the Twitter endpoints for posting a status, listing friends and the two steps of reverse
 * auth on a loopback HTTP server. Each handler first has verify recompute the request's OAuth
 * signature from known secrets, and answers 401 through refused when it does not match. Tests
 * prepare accounts and replies beforehand and read back the recorded statuses, cursors and counts.
 * m_mutex guards that state; verify and refused lock it themselves, so a handler takes it only
 * after calling them. The token request must precede the access token request, which accepts only
 * the parameters issued last.
 */
#include "TestSupport/TwitterServer/TwitterServer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace testsupport {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// "%XX" is a byte (and in form text "+" a blank); a malformed escape stays as it is.
std::string formDecode(const std::string& text, bool plusIsBlank = true)
{
    // In form text "a%2Bb+c" becomes "a+b c", while "%2" at the end or "%zz" is copied unchanged.
    // Both digits are checked before std::stoi, which would throw on text that is not a number.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+' && plusIsBlank)
            out += ' ';
        else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

// Splits at "&" and then at the first "=", decoding each side afterwards so that an escaped "&" or
// "=" stays inside its value. "a=1&&b" gives (a, 1) and (b, empty): empty parts are dropped and a
// missing "=" means an empty value.
Pairs parseForm(const std::string& text)
{
    Pairs pairs;
    size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (!part.empty())
        {
            const size_t equals = part.find('=');
            pairs.emplace_back(formDecode(part.substr(0, equals)),
                               equals == std::string::npos ? "" : formDecode(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

// The first match wins. An absent key and an empty value both give an empty string, so callers
// treat the two alike.
std::string find(const Pairs& pairs, const std::string& key)
{
    for (const auto& pair : pairs)
        if (pair.first == key)
            return pair.second;
    return "";
}

// RFC 3986 unreserved characters stay, every other byte becomes %XX.
std::string encode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("-._~", c))
            out += static_cast<char>(c);
        else
        {
            // The digits are upper case, "/" becoming "%2F", because signatures are compared as
            // text and "%2f" would give a different one.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string hmacSha1Base64(const std::string& key, const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), digest, &length);
    // SHA-1 yields 20 bytes, which become 28 Base64 characters and a terminating zero.
    // EVP_EncodeBlock does not check the buffer's size, so a digest of more than 45 bytes would
    // need a larger one.
    unsigned char text[64];
    const int written = EVP_EncodeBlock(text, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(text), static_cast<size_t>(written));
}

// The protocol parameters of an "OAuth k="v", ..." header.
Pairs parseAuthorization(const std::string& header)
{
    Pairs pairs;
    if (header.rfind("OAuth ", 0) != 0)
        return pairs;
    // Past the six characters of the prefix. From here a="1", b="x%2By" gives (a, 1) and (b, x+y);
    // a malformed remainder ends the loop and keeps the pairs read so far.
    size_t position = 6;
    while (position < header.size())
    {
        while (position < header.size() && (header[position] == ' ' || header[position] == ','))
            ++position;
        const size_t equals = header.find("=\"", position);
        if (equals == std::string::npos)
            break;
        const size_t close = header.find('"', equals + 2);
        if (close == std::string::npos)
            break;
        // A plus sign stays a plus here, since header values are percent-encoded but not form
        // text, and Base64 signatures may contain one.
        pairs.emplace_back(formDecode(header.substr(position, equals - position), false),
                           formDecode(header.substr(equals + 2, close - equals - 2), false));
        position = close + 1;
    }
    return pairs;
}

LoopbackReply jsonReply(int status, const std::string& body)
{
    return LoopbackReply::json(status, body);
}

}

// The consumer that app-only requests must be signed by. accessToken also expects this key as the
// reverse auth target.
const char* const TwitterServer::kAppConsumerKey = "appKey0123456789abcde";
const char* const TwitterServer::kAppConsumerSecret = "appSecret0123456789abcdefghijklmnopqrstuvw";

// All accounts made here share one consumer key and secret, so it is the token, built from the
// name, that tells them apart in verify.
TwitterTestAccount TwitterServer::testAccount(const std::string& name, const std::string& userId)
{
    TwitterTestAccount account;
    account.description = "@" + name;
    account.username = name;
    account.consumerKey = "deviceKey";
    account.consumerSecret = "deviceSecret";
    account.token = "token-" + name;
    account.tokenSecret = "secret-" + name;
    account.userId = userId;
    return account;
}

TwitterServer::TwitterServer() : m_server(new LoopbackServer())
{
    m_server->route("POST", "/1.1/statuses/update.json",
                    [this](const RecordedRequest& request) { return statusUpdate(request); });
    m_server->route("GET", "/1.1/friends/ids.json",
                    [this](const RecordedRequest& request) { return friendsIds(request); });
    m_server->route("POST", "/oauth/request_token",
                    [this](const RecordedRequest& request) { return requestToken(request); });
    m_server->route("POST", "/oauth/access_token",
                    [this](const RecordedRequest& request) { return accessToken(request); });
}

TwitterServer::~TwitterServer()
{
    // The route handlers hold a pointer to this object, so the server goes first, while the mutex
    // and the lists they use still exist.
    m_server.reset();
}

std::string TwitterServer::root() const
{
    return m_server->baseUrl();
}

void TwitterServer::addAccount(const TwitterTestAccount& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts.push_back(account);
}

void TwitterServer::queueStatusReply(const LoopbackReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_statusReplies.push_back(reply);
}

// Three IDs give "1000,1001,1002"; every page starts again at 1000. nextCursor is written both as
// a bare number and as a string, so it must be numeric text for the JSON to be valid. The lock is
// left to setFriendsReply.
void TwitterServer::setFriendsPage(const std::string& cursor, size_t idCount, const std::string& nextCursor)
{
    std::string ids;
    for (size_t i = 0; i < idCount; ++i)
    {
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on `"," + std::to_string(...)` at -O2.
        if (i != 0)
            ids += ',';
        ids += std::to_string(1000 + i);
    }
    setFriendsReply(cursor, jsonReply(200, "{\"ids\":[" + ids + "],\"next_cursor\":" + nextCursor +
                                               ",\"next_cursor_str\":\"" + nextCursor + "\"}"));
}

void TwitterServer::setFriendsReply(const std::string& cursor, const LoopbackReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_friendsReplies[cursor] = reply;
}

void TwitterServer::setImage(const std::string& name, const std::string& bytes)
{
    LoopbackReply reply = LoopbackReply::text(200, bytes);
    reply.contentType = "image/png";
    m_server->route("GET", "/images/" + name, {reply});
}

std::vector<std::string> TwitterServer::statuses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statuses;
}

std::vector<std::string> TwitterServer::cursors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cursors;
}

size_t TwitterServer::badSignatures() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_badSignatures;
}

size_t TwitterServer::accessTokenRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accessTokenRequests;
}

// With appOnly the request must carry the app's consumer key and no token; otherwise consumer key
// and token must both match an added account. accountToken is written only on success. Call it
// without holding m_mutex, which it locks to search the accounts and which is not recursive.
bool TwitterServer::verify(const RecordedRequest& request, bool appOnly, std::string* accountToken) const
{
    const Pairs protocol = parseAuthorization(request.header("Authorization"));
    const std::string consumerKey = find(protocol, "oauth_consumer_key");
    const std::string token = find(protocol, "oauth_token");
    const std::string signature = find(protocol, "oauth_signature");
    // The nonce and timestamp need only be present: neither reuse nor age is checked.
    if (signature.empty() || find(protocol, "oauth_signature_method") != "HMAC-SHA1" ||
        find(protocol, "oauth_nonce").empty() || find(protocol, "oauth_timestamp").empty())
        return false;

    std::string consumerSecret;
    std::string tokenSecret;
    if (appOnly)
    {
        if (consumerKey != kAppConsumerKey || !token.empty())
            return false;
        consumerSecret = kAppConsumerSecret;
    }
    else
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto account = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const TwitterTestAccount& known) {
            return known.consumerKey == consumerKey && known.token == token;
        });
        if (account == m_accounts.end())
            return false;
        // The secrets are copied out because the iterator may not be used after the lock ends:
        // addAccount can reallocate the list.
        consumerSecret = account->consumerSecret;
        tokenSecret = account->tokenSecret;
    }

    Pairs parameters = parseForm(request.query);
    if (request.method == "POST")
    {
        const Pairs body = parseForm(request.body);
        parameters.insert(parameters.end(), body.begin(), body.end());
    }
    // The signature cannot be part of the text it signs, and OAuth leaves the realm out as well.
    for (const auto& pair : protocol)
        if (pair.first != "oauth_signature" && pair.first != "realm")
            parameters.push_back(pair);
    Pairs encoded;
    for (const auto& pair : parameters)
        encoded.emplace_back(encode(pair.first), encode(pair.second));
    // OAuth sorts by encoded name and then encoded value, which is how pairs compare. Sorting
    // before encoding could give a different order and so a different signature.
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& pair : encoded)
        normalized += (normalized.empty() ? "" : "&") + pair.first + "=" + pair.second;
    // The joined parameters are encoded a second time here: "a=1&b=2" enters the base string as
    // "a%3D1%26b%3D2". The URL leaves out the query, whose parameters are already in the list.
    const std::string base = request.method + "&" + encode(root() + request.path) + "&" + encode(normalized);
    // The "&" stays in the key even without a token secret, as in app-only requests.
    const std::string expected = hmacSha1Base64(encode(consumerSecret) + "&" + encode(tokenSecret), base);
    if (expected != signature)
        return false;
    if (accountToken != nullptr)
        *accountToken = token;
    return true;
}

LoopbackReply TwitterServer::refused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_badSignatures;
    return jsonReply(401, "{\"errors\":[{\"code\":32,\"message\":\"Could not authenticate you.\"}]}");
}

LoopbackReply TwitterServer::statusUpdate(const RecordedRequest& request)
{
    if (!verify(request, false))
        return refused();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before a reply is chosen, so a status answered with a queued failure still shows up
    // in statuses().
    m_statuses.push_back(find(parseForm(request.body), "status"));
    if (!m_statusReplies.empty())
    {
        // Queued replies are used up in order, one for each verified request; after that the
        // default success reply returns.
        LoopbackReply reply = m_statusReplies.front();
        m_statusReplies.erase(m_statusReplies.begin());
        return reply;
    }
    return jsonReply(200, "{\"id\":" + std::to_string(m_nextId++) + ",\"text\":\"posted\"}");
}

LoopbackReply TwitterServer::friendsIds(const RecordedRequest& request)
{
    if (!verify(request, false))
        return refused();
    // A request without a cursor is recorded as an empty string and looked up under that key. A
    // cursor with no prepared reply gets an empty last page.
    const std::string cursor = find(parseForm(request.query), "cursor");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cursors.push_back(cursor);
    const auto found = m_friendsReplies.find(cursor);
    if (found != m_friendsReplies.end())
        return found->second;
    return jsonReply(200, "{\"ids\":[],\"next_cursor\":0,\"next_cursor_str\":\"0\"}");
}

LoopbackReply TwitterServer::requestToken(const RecordedRequest& request)
{
    if (!verify(request, true))
        return refused();
    if (find(parseForm(request.body), "x_auth_mode") != "reverse_auth")
        return LoopbackReply::text(400, "reverse_auth mode expected");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each issue replaces the one before. The number from m_nextId, a counter shared with status
    // IDs, makes every issued text different, so an older one no longer matches in accessToken.
    m_issuedReverseParameters = "OAuth oauth_consumer_key=\"" + std::string(kAppConsumerKey) +
                                "\", oauth_nonce=\"server\", oauth_signature=\"c2lnbmVk\", "
                                "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"1\", "
                                "oauth_token=\"reverse-" + std::to_string(m_nextId++) + "\", oauth_version=\"1.0\"";
    return LoopbackReply::text(200, m_issuedReverseParameters);
}

LoopbackReply TwitterServer::accessToken(const RecordedRequest& request)
{
    std::string token;
    if (!verify(request, false, &token))
        return refused();
    const Pairs body = parseForm(request.body);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted once the signature holds, even if the reverse auth parameters are then refused.
    ++m_accessTokenRequests;
    // The issued text must come back unchanged after form decoding. The check for an empty one
    // refuses a client that skipped the token request and sent no parameters.
    if (find(body, "x_reverse_auth_target") != kAppConsumerKey ||
        m_issuedReverseParameters.empty() || find(body, "x_reverse_auth_parameters") != m_issuedReverseParameters)
        return LoopbackReply::text(401, "reverse auth parameters refused");
    for (const TwitterTestAccount& account : m_accounts)
        if (account.token == token)
            return LoopbackReply::text(200, "oauth_token=app-token-" + account.username +
                                                "&oauth_token_secret=app-secret-" + account.username +
                                                "&user_id=" + account.userId + "&screen_name=" + account.username);
    return LoopbackReply::text(401, "unknown account");
}

}
