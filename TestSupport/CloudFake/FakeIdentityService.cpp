/*
 * Plays the identity side of the cloud fake: the constructor registers its routes, and their
 * handlers check each request against the tokens and accounts held here. A device login through
 * access() comes first, because refresh() wants that login's access token and refresh token before
 * it rotates an account's pair; the account's access token then opens the profile routes. Tests
 * reach the same state through the public setters and getters. One non-recursive mutex guards that
 * state, so a method that holds it must not call another that locks. tokensAnswer() takes no lock
 * and relies on its callers for that.
 */
#include "TestSupport/CloudFake/FakeIdentityService.h"

#include <algorithm>
#include <chrono>

#include "Client/core/MessageSigning.h"
#include "Quillon/source/util/Digest.h"
#include "Quillon/source/util/JSON.h"

namespace testsupport {

namespace {

// A login form must open with these names in exactly this order; checkLoginForm() compares them by
// position.
const char* const FixedFields[] = {"clientId",       "clientSignature", "clientSalt", "clientVersion",
                                   "persistentGuid", "installationId",  "deviceType", "os",
                                   "osVersion",      "sdkVersion",      "quillonVersion"};
// May follow the fixed fields. Any of them can be left out, but those present keep this order.
// checkLoginForm() has their count, 5, written out, so a change here needs one there too.
const char* const OptionalFields[] = {"distributionChannel", "locale", "utcOffset", "definition", "buildId"};

// Takes digits and upper-case A to F only, so a lower-case salt or signature is refused.
bool isHex40(const std::string& text)
{
    return text.size() == 40 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

LoopbackReply refused(int status, const std::string& why)
{
    return LoopbackReply::json(status, "{\"error\":\"" + why + "\"}");
}

}

const char* const FakeIdentityService::ClientId = "test-client";
const char* const FakeIdentityService::ClientSecret = "test-client-secret";
const char* const FakeIdentityService::TimePath = "/identity/2.0/time";
const char* const FakeIdentityService::AccessPath = "/identity/2.0/access";
const char* const FakeIdentityService::RefreshPath = "/identity/3.0/refresh";
const char* const FakeIdentityService::ProfilePath = "/identity/3.0/profile/own";

// The handlers capture this, so the service must stay alive and at its address for as long as the
// fake can call them.
FakeIdentityService::FakeIdentityService(CloudFake& fake) : m_fake(fake)
{
    fake.route("POST", AccessPath, [this](const RecordedRequest& request) { return access(request); });
    fake.route("POST", RefreshPath, [this](const RecordedRequest& request) { return refresh(request); });
    fake.route("GET", ProfilePath, [this](const RecordedRequest& request) { return profileGet(request); });
    fake.route("POST", ProfilePath, [this](const RecordedRequest& request) { return profilePost(request); });
    fake.route("GET", TimePath, [this](const RecordedRequest& request) {
        const std::string token = request.header("X-Access-Token");
        // Both lookups lock m_mutex themselves, so the lock below may only be taken after them;
        // the other way round the thread would block on its own mutex.
        if (accountOfAccessToken(token).empty() && !isDeviceAccessToken(token))
            return LoopbackReply::json(401, "{\"error\":\"access token required\"}");
        std::lock_guard<std::mutex> lock(m_mutex);
        const int64_t now = m_followClock ? std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::system_clock::now().time_since_epoch()).count()
                                          : m_time;
        return LoopbackReply::json(200, "{\"time\":" + std::to_string(now) + "}");
    });
}

// Also ends followClock(), so the route answers this fixed value until the clock is followed
// again.
void FakeIdentityService::setTime(int64_t seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_time = seconds;
    m_followClock = false;
}

void FakeIdentityService::followClock()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_followClock = true;
}

void FakeIdentityService::acceptClient(const std::string& clientId, const std::string& clientSecret)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clientId = clientId;
    m_clientSecret = clientSecret;
}

std::string FakeIdentityService::clientId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientId;
}

void FakeIdentityService::setExpiresIn(int32_t seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expiresIn = seconds;
}

void FakeIdentityService::setSegment(const std::string& segment)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_segment = segment;
}

// Adding an id that exists starts it over: the generation is 1 again, the access token is gone and
// the profile is replaced. For "bob" the answer is "refresh-bob-1", and there is no access token
// until a login or refresh makes one.
std::string FakeIdentityService::addAccount(const std::string& accountId, const std::string& profile)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Account& account = m_accounts[accountId];
    account.generation = 1;
    account.refreshToken = "refresh-" + accountId + "-1";
    account.accessToken.clear();
    account.profile = !profile.empty() ? profile
                                       : "{\"accountId\":\"" + accountId + "\",\"publicAccountId\":\"public-" + accountId +
                                             "\",\"personal\":{\"nickName\":\"" + accountId + "\"}}";
    return account.refreshToken;
}

// Replaces the access token and leaves the refresh token alone. After addAccount("bob") this gives
// "access-bob-login-2" while "refresh-bob-1" stays current. An unknown id is created on the spot,
// with an empty refresh token and profile.
std::string FakeIdentityService::loginAccount(const std::string& accountId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Account& account = m_accounts[accountId];
    account.accessToken = "access-" + accountId + "-login-" + std::to_string(++account.generation);
    return account.accessToken;
}

std::string FakeIdentityService::refreshTokenOf(const std::string& accountId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_accounts.find(accountId);
    return found == m_accounts.end() ? "" : found->second.refreshToken;
}

std::string FakeIdentityService::accessTokenOf(const std::string& accountId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_accounts.find(accountId);
    return found == m_accounts.end() ? "" : found->second.accessToken;
}

// Matches current tokens only: each account holds one, so a token stops working as soon as the
// next is made. The empty check matters because an account that has not logged in stores "", which
// an empty token would otherwise match.
std::string FakeIdentityService::accountOfAccessToken(const std::string& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& account : m_accounts)
        if (!token.empty() && account.second.accessToken == token)
            return account.first;
    return "";
}

// Device tokens are only ever added to the set, so those of earlier logins stay valid beside the
// newest one.
bool FakeIdentityService::isDeviceAccessToken(const std::string& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceAccessTokens.count(token) != 0;
}

// Creates the account when the id is new, but without tokens, so it cannot be reached over the
// routes until it gets some.
void FakeIdentityService::setProfile(const std::string& accountId, const std::string& profile)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts[accountId].profile = profile;
}

std::string FakeIdentityService::profileOf(const std::string& accountId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_accounts.find(accountId);
    return found == m_accounts.end() ? "" : found->second.profile;
}

FakeIdentityService::AvatarImage FakeIdentityService::addAvatarImage(const std::string& fileName,
                                                                   const std::string& bytes)
{
    const std::string path = avatarPath(fileName);
    LoopbackReply image = LoopbackReply::text(200, bytes);
    image.contentType = "image/png";
    // The handler keeps its own copy of the reply, so the image bytes outlive this call.
    m_fake.route("GET", path, [image](const RecordedRequest&) { return image; });
    return {m_fake.url(path), util::sha1Encoded(bytes), static_cast<int64_t>(bytes.size())};
}

std::string FakeIdentityService::avatarPath(const std::string& fileName) const
{
    return "/avatars/" + fileName;
}

// Raises the generation once and uses it for both tokens, which makes the previous pair unknown.
// Called after addAccount("bob"), it gives "refresh-bob-2" and "access-bob-2".
std::string FakeIdentityService::issueTokens(const std::string& accountId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Account& account = m_accounts[accountId];
    const std::string generation = std::to_string(++account.generation);
    account.refreshToken = "refresh-" + accountId + "-" + generation;
    account.accessToken = "access-" + accountId + "-" + generation;
    return tokensAnswer(account.accessToken, account.refreshToken);
}

std::string FakeIdentityService::accountOfRefreshToken(const std::string& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& account : m_accounts)
        if (!token.empty() && account.second.refreshToken == token)
            return account.first;
    return "";
}

int32_t FakeIdentityService::expiresIn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_expiresIn;
}

std::string FakeIdentityService::segment() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_segment;
}

// Parsed anew on each call from the requests the fake recorded, not from state kept here; nothing
// filters out logins that access() refused.
std::vector<FormFields> FakeIdentityService::deviceLoginForms() const
{
    std::vector<FormFields> forms;
    for (const RecordedRequest& request : m_fake.requestsTo(AccessPath))
        forms.push_back(parseForm(request.body));
    return forms;
}

// Answers "" for a good form, otherwise the reason that access() sends back with status 400. Fixed
// fields are checked for name and place, optional ones also for a value.
std::string FakeIdentityService::checkLoginForm(const FormFields& fields)
{
    const size_t fixed = sizeof(FixedFields) / sizeof(FixedFields[0]);
    if (fields.size() < fixed)
        return "missing fields";
    for (size_t i = 0; i < fixed; ++i)
        if (fields[i].first != FixedFields[i])
            return std::string("expected ") + FixedFields[i];
    size_t next = 0;
    for (size_t i = fixed; i < fields.size(); ++i)
    {
        // next only moves forward, which enforces the order and rejects repeats. "locale",
        // "buildId" passes: next stops at 1, goes to 2, then skips to 4. "definition", "locale"
        // fails: after "definition" next is 4, finds no "locale" and reaches 5.
        while (next < 5 && fields[i].first != OptionalFields[next])
            ++next;
        if (next == 5)
            return "unexpected or misplaced " + fields[i].first;
        if (fields[i].second.empty())
            return "empty " + fields[i].first;
        ++next;
    }
    // These values have to match the versions the client under test sends; a client with other
    // versions gets 400 before its signature is looked at.
    if (formValue(fields, "sdkVersion") != "2040100" || formValue(fields, "quillonVersion") != "66598")
        return "unknown versions";
    return "";
}

LoopbackReply FakeIdentityService::access(const RecordedRequest& request)
{
    const FormFields fields = parseForm(request.body);
    const std::string problem = checkLoginForm(fields);
    if (!problem.empty())
        return refused(400, problem);
    const std::string salt = formValue(fields, "clientSalt");
    const std::string signature = formValue(fields, "clientSignature");
    std::lock_guard<std::mutex> lock(m_mutex);
    // The signature is made again from the accepted client's id and secret and the salt sent, then
    // compared as text. The format checks stand first, so signClientId() only sees a well-formed
    // salt.
    if (formValue(fields, "clientId") != m_clientId || !isHex40(salt) || !isHex40(signature) ||
        svc::crypto::signClientId(m_clientSecret, m_clientId, salt) != signature)
        return refused(403, "bad client signature");

    // The counter rises only for accepted logins, so the first good one gets "device-access-1" and
    // "device-refresh-1" however many were refused before it.
    const std::string n = std::to_string(++m_deviceLogins);
    const std::string accessToken = "device-access-" + n;
    const std::string refreshToken = "device-refresh-" + n;
    m_deviceAccessTokens.insert(accessToken);
    m_deviceRefreshTokens.insert(refreshToken);
    return LoopbackReply::json(200, tokensAnswer(accessToken, refreshToken));
}

// Needs three matching tokens: a device access token in the header, a device refresh token in the
// first field and the account's current refresh token in the second. The two device tokens need
// not come from the same login.
LoopbackReply FakeIdentityService::refresh(const RecordedRequest& request)
{
    const FormFields fields = parseForm(request.body);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_deviceAccessTokens.count(request.header("X-Access-Token")) == 0)
        return refused(401, "device token required");
    if (fields.size() != 2 || fields[0].first != "level1RefreshToken" || fields[1].first != "refreshToken" ||
        m_deviceRefreshTokens.count(fields[0].second) == 0)
        return refused(400, "bad refresh form");
    for (auto& entry : m_accounts)
    {
        Account& account = entry.second;
        // Accounts made by loginAccount() or setProfile() may have no refresh token; without this
        // check an empty form field would match them.
        if (account.refreshToken.empty() || account.refreshToken != fields[1].second)
            continue;
        // Rotation makes the token just used unknown: sending "refresh-bob-1" gives
        // "refresh-bob-2" and "access-bob-2", and sending it a second time ends in 403.
        ++account.generation;
        const std::string generation = std::to_string(account.generation);
        account.refreshToken = "refresh-" + entry.first + "-" + generation;
        account.accessToken = "access-" + entry.first + "-" + generation;
        return LoopbackReply::json(200, tokensAnswer(account.accessToken, account.refreshToken));
    }
    return refused(403, "unknown refresh token");
}

LoopbackReply FakeIdentityService::profileGet(const RecordedRequest& request)
{
    const std::string accountId = accountOfAccessToken(request.header("X-Access-Token"));
    if (accountId.empty())
        return refused(401, "account token required");
    return LoopbackReply::json(200, profileOf(accountId));
}

// Merges member by member, so what the model does not name survives: a stored "personal" of
// {"nickName": "a", "x": 1} and a model with {"nickName": "b"} give {"nickName": "b", "x": 1}.
// Other parts of the model are ignored.
LoopbackReply FakeIdentityService::profilePost(const RecordedRequest& request)
{
    const std::string accountId = accountOfAccessToken(request.header("X-Access-Token"));
    if (accountId.empty())
        return refused(401, "account token required");
    const FormFields fields = parseForm(request.body);
    util::JSON model;
    util::JSON profile;
    try
    {
        model.parse(formValue(fields, "model"));
        profile.parse(profileOf(accountId));
        for (const char* part : {"personal", "phoneNumber"})
            if (model.hasObject(part))
                for (const auto& member : model.getObject(part))
                    profile[part][member.first] = member.second;
    }
    catch (const std::exception&)
    {
        return refused(400, "bad model");
    }
    // Stored only after the whole merge went through, so a model that fails to parse leaves the
    // profile as it was.
    const std::string text = profile.toString(false);
    setProfile(accountId, text);
    return LoopbackReply::json(200, text);
}

// Reads m_expiresIn and m_segment directly, so the caller must hold m_mutex. Calling expiresIn()
// or segment() here would lock it a second time.
std::string FakeIdentityService::tokensAnswer(const std::string& accessToken, const std::string& refreshToken) const
{
    util::JSON answer;
    answer["accessToken"] = accessToken;
    answer["refreshToken"] = refreshToken;
    answer["expiresIn"] = m_expiresIn;
    if (!m_segment.empty())
        answer["segment"] = m_segment;
    return answer.toString(false);
}

}
