#include "TestSupport/CloudFake/FakeFriendsService.h"

#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

const char* const FakeFriendsService::ConnectPath = "/identity/2.0/external/connect";
const char* const FakeFriendsService::FriendsPath = "/identity/2.0/friends";
const char* const FakeFriendsService::DisconnectPath = "/identity/2.0/external/disconnect";

namespace {

const char* const Providers[] = {"facebook", "sinaweibo", "gamecenter", "kakaotalk"};

}

FakeFriendsService::FakeFriendsService(CloudFake& fake) : m_fake(fake)
{
    fake.route("POST", ConnectPath, [this](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return LoopbackReply::json(401, "{}");
        util::JSON body;
        try
        {
            body.parse(request.body);
            return connect(account, body.getString("provider"), body.at("externalAttributes").getString("userId"));
        }
        catch (const std::exception&)
        {
            return LoopbackReply::json(400, "{}");
        }
    });
    for (const char* provider : Providers)
    {
        const std::string name = provider;
        fake.route("POST", upgradePath(name), [this, name](const RecordedRequest& request) {
            const std::string account = accountOf(request);
            if (account.empty())
                return LoopbackReply::json(401, "{}");
            return connect(account, name, formValue(parseForm(request.body), "userId"));
        });
    }
    fake.route("POST", FriendsPath, [this](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return LoopbackReply::json(401, "{}");
        const FormFields fields = parseForm(request.body);
        const std::string provider = formValue(fields, "networkProvider");
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& field : fields)
            if (field.first == "networkId")
                m_uploads[account].emplace_back(provider, field.second);
        return LoopbackReply::json(200, "{}");
    });
    fake.route("GET", FriendsPath, [this](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return LoopbackReply::json(401, "{}");
        return friends(account);
    });
    fake.route("POST", DisconnectPath, [this](const RecordedRequest& request) {
        const std::string account = accountOf(request);
        if (account.empty())
            return LoopbackReply::json(401, "{}");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_links[account].erase(formValue(parseForm(request.body), "provider"));
        return LoopbackReply::json(200, "{}");
    });
}

std::string FakeFriendsService::upgradePath(const std::string& provider)
{
    return "/identity/2.0/" + provider + "/upgrade";
}

std::string FakeFriendsService::accountOf(const RecordedRequest& request) const
{
    return m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
}

void FakeFriendsService::link(const std::string& accountId, const std::string& provider,
                              const std::string& networkUserId, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_links[accountId][provider] = networkUserId;
    m_names[accountId][provider] = name;
}

std::string FakeFriendsService::linkedUser(const std::string& accountId, const std::string& provider) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_links.find(accountId);
    if (account == m_links.end() || account->second.count(provider) == 0)
        return "";
    return account->second.at(provider);
}

std::vector<std::pair<std::string, std::string>> FakeFriendsService::uploadedIds(const std::string& accountId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_uploads.find(accountId);
    return found == m_uploads.end() ? std::vector<std::pair<std::string, std::string>>() : found->second;
}

LoopbackReply FakeFriendsService::connect(const std::string& account, const std::string& provider,
                                          const std::string& userId)
{
    if (provider.empty() || userId.empty())
        return LoopbackReply::json(400, "{}");
    link(account, provider, userId);
    util::JSON profile;
    profile.parse(m_fake.identity().profileOf(account));
    util::JSON entry;
    entry["provider"] = provider;
    entry["id"] = userId;
    util::JSON& networks = profile["socialNetworks"];
    if (!networks.isArray())
        networks = util::JSON::Array();
    networks.getArray().push_back(entry);
    m_fake.identity().setProfile(account, profile.toString(false));
    return LoopbackReply::json(200, "{}");
}

LoopbackReply FakeFriendsService::friends(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    util::JSON list = util::JSON::Array();
    const auto uploads = m_uploads.find(account);
    if (uploads != m_uploads.end())
    {
        for (const auto& other : m_links)
        {
            if (other.first == account)
                continue;
            util::JSON networks = util::JSON::Array();
            for (const auto& upload : uploads->second)
            {
                const auto linked = other.second.find(upload.first);
                if (linked == other.second.end() || linked->second != upload.second)
                    continue;
                util::JSON network;
                network["networkId"] = upload.second;
                network["provider"] = upload.first;
                network["socialAttributes"] = util::JSON::Members();
                const std::string name = m_names.at(other.first).at(upload.first);
                if (!name.empty())
                    network["socialAttributes"]["name"] = name;
                networks.getArray().push_back(network);
            }
            if (networks.getArray().empty())
                continue;
            util::JSON item;
            item["id"] = other.first;
            item["socialNetworks"] = networks;
            list.getArray().push_back(item);
        }
    }
    util::JSON answer;
    answer["socialFriends"] = list;
    return LoopbackReply::json(200, answer.toString(false));
}

}
