#include "TestSupport/CloudFake/FakeLoginService.h"

#include <ctime>
#include <exception>

#include "TestSupport/CloudFake/FakeIdentityService.h"
#include "Quillon/source/util/JSON.h"

namespace testsupport {

namespace {

LoopbackReply loginRefused(int status, const std::string& why)
{
    return LoopbackReply::json(status, "{\"error\":\"" + why + "\"}");
}

int32_t currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    return parts.tm_year + 1900;
}

const char* const Identity2 = "/identity/2.0/";
const char* const Identity3 = "/identity/3.0/";

}

const char* const FakeLoginService::SessionPath = "/session/1/apps/test-client/sessions";
const char* const FakeLoginService::TestDevicesPath = "/session/1/apps/test-client/test_devices";

FakeLoginService::FakeLoginService(CloudFake& fake) : m_fake(fake), m_latestAdultYear(currentYear() - 13)
{
    const std::string i2 = Identity2;
    const std::string i3 = Identity3;
    auto bind = [this](LoopbackReply (FakeLoginService::*member)(const RecordedRequest&)) {
        return [this, member](const RecordedRequest& request) { return (this->*member)(request); };
    };
    fake.route("POST", SessionPath, bind(&FakeLoginService::sessionLogin));
    fake.route("POST", i2 + "guest/login", bind(&FakeLoginService::guestLogin));
    fake.route("POST", i2 + "guest/register", bind(&FakeLoginService::guestRegister));
    fake.route("POST", i3 + "guest/upgrade", bind(&FakeLoginService::guestUpgrade));
    fake.route("POST", i3 + "gwid/login", bind(&FakeLoginService::emailLogin));
    fake.route("POST", i2 + "gwid/register", bind(&FakeLoginService::emailRegister));
    fake.route("POST", i2 + "gwid/validate/email", bind(&FakeLoginService::validateEmail));
    fake.route("POST", i2 + "gwid/reset/password", bind(&FakeLoginService::resetPassword));
    fake.route("POST", i2 + "external/auth", bind(&FakeLoginService::externalAuth));
    fake.route("POST", i2 + "external/remove", bind(&FakeLoginService::externalUnlink));
    fake.route("POST", i2 + "external/disconnect", bind(&FakeLoginService::externalUnlink));
    fake.route("POST", i2 + "profile/nickname/validate", bind(&FakeLoginService::validateNickname));
    fake.route("POST", i2 + "profile/search", bind(&FakeLoginService::searchProfiles));
    fake.route("POST", TestDevicesPath, bind(&FakeLoginService::registerTestDevice));
}

void FakeLoginService::setSessionConfig(const std::string& json)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessionConfig = json;
}

void FakeLoginService::setLatestAdultYear(int32_t year)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_latestAdultYear = year;
}

std::string FakeLoginService::newAccount(const std::string& prefix)
{
    std::string id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        id = prefix + "-" + std::to_string(++m_accounts[prefix]);
    }
    m_fake.identity().addAccount(id);
    return id;
}

std::string FakeLoginService::addEmailAccount(const std::string& email, const std::string& password, bool verified)
{
    const std::string id = newAccount("member");
    editProfile(id, [&email](util::JSON& profile) { profile["gwid"]["email"] = email; });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_emails[email] = {password, id, verified};
    return id;
}

void FakeLoginService::linkNetwork(const std::string& accountId, const std::string& provider,
                                   const std::string& userId)
{
    editProfile(accountId, [&](util::JSON& profile) {
        util::JSON network;
        network["provider"] = provider;
        network["id"] = userId;
        profile["externalNetworks"] = util::JSON::Array{network};
        profile["socialNetworks"] = util::JSON::Array{network};
    });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_networkUsers[provider + "/" + userId] = accountId;
}

std::string FakeLoginService::guestAccountOf(const std::string& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_guests.find(guid);
    return found == m_guests.end() ? "" : found->second;
}

std::string FakeLoginService::accountOfEmail(const std::string& email) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_emails.find(email);
    return found == m_emails.end() ? "" : found->second.accountId;
}

std::string FakeLoginService::publicIdOf(const std::string& accountId) const
{
    util::JSON profile;
    profile.parse(m_fake.identity().profileOf(accountId));
    return profile.getString("publicAccountId");
}

bool FakeLoginService::hasTestDevice(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_testDevices.count(name) != 0;
}

void FakeLoginService::editProfile(const std::string& accountId, const std::function<void(util::JSON&)>& edit)
{
    util::JSON profile;
    profile.parse(m_fake.identity().profileOf(accountId));
    edit(profile);
    m_fake.identity().setProfile(accountId, profile.toString(false));
}

std::string FakeLoginService::accountOfRequest(const RecordedRequest& request) const
{
    return m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
}

LoopbackReply FakeLoginService::sessionLogin(const RecordedRequest& request)
{
    util::JSON body;
    try
    {
        body.parse(request.body);
    }
    catch (const std::exception&)
    {
        return loginRefused(400, "not JSON");
    }
    if (!body.hasObject("access") || !body.hasObject("refresh") || !body.at("refresh").hasKey("token"))
        return loginRefused(400, "missing access or refresh");
    const util::JSON& access = body.at("access");
    if (!access.hasString("clientId") || access.getString("clientId") != m_fake.identity().clientId() ||
        !access.hasString("installationId"))
        return loginRefused(400, "bad access parameters");
    const util::JSON& token = body.at("refresh").at("token");
    std::string accountId;
    if (token.isNull())
    {
        const std::string installation = access.getString("installationId");
        accountId = guestAccountOf(installation);
        if (accountId.empty())
        {
            accountId = newAccount("guest");
            std::lock_guard<std::mutex> lock(m_mutex);
            m_guests[installation] = accountId;
        }
    }
    else
    {
        accountId = token.isString() ? m_fake.identity().accountOfRefreshToken(token.getString()) : "";
        if (accountId.empty())
            return loginRefused(401, "unknown refresh token");
    }
    util::JSON tokens;
    tokens.parse(m_fake.identity().issueTokens(accountId));
    util::JSON answer;
    answer["userAuth"]["accessToken"] = tokens.getString("accessToken");
    answer["userAuth"]["refreshToken"] = tokens.getString("refreshToken");
    answer["userAuth"]["expiresIn"] = tokens.getInt("expiresIn");
    util::JSON::Array segments;
    segments.push_back(util::JSON());
    segments.back() = 3;
    segments.push_back(util::JSON());
    segments.back() = 7;
    answer["segments"] = segments;
    answer["profile"].parse(m_fake.identity().profileOf(accountId));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        answer["config"].parse(m_sessionConfig);
    }
    return LoopbackReply::json(200, answer.toString(false));
}

LoopbackReply FakeLoginService::guestLogin(const RecordedRequest& request)
{
    const std::string accountId = guestAccountOf(formValue(parseForm(request.body), "persistentGuid"));
    if (accountId.empty())
        return loginRefused(401, "unknown guest");
    return LoopbackReply::json(200, m_fake.identity().issueTokens(accountId));
}

LoopbackReply FakeLoginService::guestRegister(const RecordedRequest& request)
{
    const std::string guid = formValue(parseForm(request.body), "persistentGuid");
    if (guid.empty())
        return loginRefused(400, "missing persistentGuid");
    std::string accountId = guestAccountOf(guid);
    if (accountId.empty())
    {
        accountId = newAccount("guest");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_guests[guid] = accountId;
    }
    return LoopbackReply::json(200, m_fake.identity().issueTokens(accountId));
}

LoopbackReply FakeLoginService::guestUpgrade(const RecordedRequest& request)
{
    const std::string accountId = accountOfRequest(request);
    if (accountId.empty())
        return loginRefused(401, "account token required");
    const FormFields fields = parseForm(request.body);
    const std::string email = formValue(fields, "email");
    if (email.empty() || formValue(fields, "password").empty())
        return loginRefused(400, "missing email or password");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_emails.count(email) != 0)
            return loginRefused(412, "address taken");
        m_emails[email] = {formValue(fields, "password"), accountId, true};
    }
    editProfile(accountId, [&email](util::JSON& profile) { profile["gwid"]["email"] = email; });
    return LoopbackReply::json(200, m_fake.identity().issueTokens(accountId));
}

LoopbackReply FakeLoginService::emailLogin(const RecordedRequest& request)
{
    const FormFields fields = parseForm(request.body);
    EmailAccount account;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_emails.find(formValue(fields, "email"));
        if (found == m_emails.end())
            return loginRefused(404, "unknown address");
        account = found->second;
    }
    if (!account.verified)
        return loginRefused(412, "not verified");
    if (account.password != formValue(fields, "password"))
        return loginRefused(401, "wrong password");
    return LoopbackReply::json(200, m_fake.identity().issueTokens(account.accountId));
}

LoopbackReply FakeLoginService::emailRegister(const RecordedRequest& request)
{
    const FormFields fields = parseForm(request.body);
    const std::string email = formValue(fields, "email");
    const std::string birthday = formValue(fields, "birthday");
    if (email.empty() || formValue(fields, "password").empty() || birthday.empty())
        return loginRefused(400, "missing fields");
    int32_t latestAdultYear = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_emails.count(email) != 0)
            return loginRefused(412, "address taken");
        latestAdultYear = m_latestAdultYear;
    }
    if (std::atoi(birthday.c_str()) > latestAdultYear)
        return loginRefused(451, "under age");
    const std::string accountId = addEmailAccount(email, formValue(fields, "password"), true);
    return LoopbackReply::json(200, m_fake.identity().issueTokens(accountId));
}

LoopbackReply FakeLoginService::validateEmail(const RecordedRequest& request)
{
    const bool taken = !accountOfEmail(formValue(parseForm(request.body), "email")).empty();
    return LoopbackReply::json(200, taken ? "{\"code\":10}" : "{\"code\":0}");
}

LoopbackReply FakeLoginService::resetPassword(const RecordedRequest& request)
{
    if (accountOfEmail(formValue(parseForm(request.body), "email")).empty())
        return loginRefused(404, "unknown address");
    return LoopbackReply::json(200, "{}");
}

LoopbackReply FakeLoginService::externalAuth(const RecordedRequest& request)
{
    const std::string requester = accountOfRequest(request);
    if (requester.empty() && !m_fake.identity().isDeviceAccessToken(request.header("X-Access-Token")))
        return loginRefused(401, "token required");
    util::JSON body;
    try
    {
        body.parse(request.body);
    }
    catch (const std::exception&)
    {
        return loginRefused(400, "not JSON");
    }
    if (!body.hasString("provider") || body.getString("provider").empty() || !body.hasObject("externalAttributes") ||
        !body.at("externalAttributes").hasString("userId"))
        return loginRefused(400, "bad external attributes");
    const std::string provider = body.getString("provider");
    const std::string userId = body.at("externalAttributes").getString("userId");
    std::string accountId;
    bool requesterIsGuest = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_networkUsers.find(provider + "/" + userId);
        if (found != m_networkUsers.end())
            accountId = found->second;
        for (const auto& guest : m_guests)
            requesterIsGuest = requesterIsGuest || (!requester.empty() && guest.second == requester);
    }
    if (accountId.empty())
    {
        accountId = requesterIsGuest ? requester : newAccount("social");
        linkNetwork(accountId, provider, userId);
    }
    return LoopbackReply::json(200, m_fake.identity().issueTokens(accountId));
}

LoopbackReply FakeLoginService::externalUnlink(const RecordedRequest& request)
{
    if (accountOfRequest(request).empty())
        return loginRefused(401, "account token required");
    const FormFields fields = parseForm(request.body);
    if (fields.size() != 1 || fields[0].first != "provider")
        return loginRefused(400, "provider expected");
    return LoopbackReply::json(200, "{}");
}

LoopbackReply FakeLoginService::validateNickname(const RecordedRequest& request)
{
    if (accountOfRequest(request).empty())
        return loginRefused(401, "account token required");
    const FormFields fields = parseForm(request.body);
    const std::string nickname = formValue(fields, "nickname");
    util::JSON answer;
    answer["isValid"] = !nickname.empty();
    answer["validationMsg"] = nickname.empty() ? "empty" : "";
    return LoopbackReply::json(200, answer.toString(false));
}

LoopbackReply FakeLoginService::searchProfiles(const RecordedRequest& request)
{
    if (accountOfRequest(request).empty())
        return loginRefused(401, "account token required");
    std::string lines;
    for (const auto& field : parseForm(request.body))
    {
        if (field.first != "publicAccountId" || field.second.rfind("public-", 0) != 0)
            continue;
        const std::string profile = m_fake.identity().profileOf(field.second.substr(7));
        if (!profile.empty())
            lines += profile + "\n";
    }
    return LoopbackReply::json(200, lines);
}

LoopbackReply FakeLoginService::registerTestDevice(const RecordedRequest& request)
{
    if (accountOfRequest(request).empty())
        return loginRefused(401, "account token required");
    util::JSON body;
    try
    {
        body.parse(request.body);
    }
    catch (const std::exception&)
    {
        return loginRefused(400, "not JSON");
    }
    if (!body.hasString("name") || body.getString("name").empty())
        return loginRefused(400, "name expected");
    const std::string name = body.getString("name");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_testDevices[name] = true;
    }
    m_fake.route("DELETE", request.path + "/" + name, [this, name](const RecordedRequest& r) {
        if (accountOfRequest(r).empty())
            return loginRefused(401, "account token required");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_testDevices.erase(name);
        return LoopbackReply::json(200, "{}");
    });
    return LoopbackReply::json(200, "{}");
}

void FakeLoginService::addSessionPathOf(const std::string& clientId)
{
    m_fake.route("POST", "/session/1/apps/" + clientId + "/sessions",
                 [this](const RecordedRequest& request) { return sessionLogin(request); });
    m_fake.route("POST", "/session/1/apps/" + clientId + "/test_devices",
                 [this](const RecordedRequest& request) { return registerTestDevice(request); });
}

}
