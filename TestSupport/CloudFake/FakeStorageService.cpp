#include "TestSupport/CloudFake/FakeStorageService.h"

#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

#include <utility>

namespace testsupport {

const char* const FakeStorageService::StatePath = "/storage/1.0/state";
const char* const FakeStorageService::QueryPath = "/storage/1.0/states/query";

FakeStorageService::FakeStorageService(CloudFake& fake) : m_fake(fake)
{
    fake.route("POST", StatePath, [this](const RecordedRequest& request) { return write(request); });
    fake.route("GET", StatePath, [this](const RecordedRequest& request) { return read(request); });
    fake.route("POST", QueryPath, [this](const RecordedRequest& request) { return query(request); });
}

std::string FakeStorageService::accountOf(const RecordedRequest& request) const
{
    return m_fake.identity().accountOfAccessToken(request.header("X-Access-Token"));
}

std::string FakeStorageService::storeLocked(const std::string& accountId, const std::string& key,
                                            const std::string& value, const std::string& encoding)
{
    Stored& entry = m_values[accountId][key];
    entry.value = value;
    entry.encoding = encoding;
    // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on a literal joined to a temporary.
    std::string hash = "h";
    hash += std::to_string(++m_writes);
    entry.hash = std::move(hash);
    return entry.hash;
}

std::string FakeStorageService::store(const std::string& accountId, const std::string& key, const std::string& value,
                                      const std::string& encoding)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return storeLocked(accountId, key, value, encoding);
}

bool FakeStorageService::has(const std::string& accountId, const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_values.find(accountId);
    return account != m_values.end() && account->second.count(key) != 0;
}

FakeStorageService::Stored FakeStorageService::stored(const std::string& accountId, const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_values.find(accountId);
    if (account == m_values.end() || account->second.count(key) == 0)
        return Stored();
    return account->second.at(key);
}

LoopbackReply FakeStorageService::write(const RecordedRequest& request)
{
    const std::string account = accountOf(request);
    if (account.empty())
        return LoopbackReply::json(401, "{}");
    const FormFields fields = parseForm(request.body);
    const std::string key = formValue(fields, "key");
    if (key.empty())
        return LoopbackReply::json(400, "{\"error\":\"no key\"}");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto& values = m_values[account];
    const auto found = values.find(key);
    if (found != values.end() && formValue(fields, "force") == "false" &&
        formValue(fields, "hash") != found->second.hash)
        return LoopbackReply::json(409, "{\"error\":\"conflict\"}");
    util::JSON item;
    item["hash"] = storeLocked(account, key, formValue(fields, "value"), formValue(fields, "encoding"));
    return LoopbackReply::json(200, util::JSON(util::JSON::Array{item}).toString(false));
}

LoopbackReply FakeStorageService::read(const RecordedRequest& request)
{
    const std::string account = accountOf(request);
    if (account.empty())
        return LoopbackReply::json(401, "{}");
    const std::string key = formValue(parseForm(request.query), "key");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto& values = m_values[account];
    const auto found = values.find(key);
    if (found == values.end())
        return LoopbackReply::json(404, "{\"error\":\"not found\"}");
    util::JSON item;
    item["hash"] = found->second.hash;
    item["value"] = found->second.value;
    item["encoding"] = found->second.encoding;
    return LoopbackReply::json(200, util::JSON(util::JSON::Array{item}).toString(false));
}

LoopbackReply FakeStorageService::query(const RecordedRequest& request)
{
    if (accountOf(request).empty())
        return LoopbackReply::json(401, "{}");
    util::JSON body;
    std::string key;
    std::vector<std::string> accounts;
    try
    {
        body.parse(request.body);
        key = body.getArray("keys").at(0).getString();
        for (const util::JSON& id : body.getArray("accountIds"))
            accounts.push_back(id.getString());
    }
    catch (const std::exception&)
    {
        return LoopbackReply::json(400, "{}");
    }
    util::JSON result = util::JSON::Array();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& account : accounts)
    {
        const auto values = m_values.find(account);
        if (values == m_values.end() || values->second.count(key) == 0)
            continue;
        util::JSON state;
        state["value"] = values->second.at(key).value;
        state["encoding"] = values->second.at(key).encoding;
        util::JSON item;
        item["accountId"] = account;
        item["states"] = util::JSON::Array{state};
        result.getArray().push_back(item);
    }
    util::JSON answer;
    answer["result"] = result;
    return LoopbackReply::json(200, answer.toString(false));
}

}
