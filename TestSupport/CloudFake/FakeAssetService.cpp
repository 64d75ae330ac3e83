#include "TestSupport/CloudFake/FakeAssetService.h"

#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace testsupport {

FakeAssetService::FakeAssetService(CloudFake& fake) : m_fake(fake)
{
    fake.route("GET", infoPath(), [this](const RecordedRequest& request) { return answer(request); });
}

std::string FakeAssetService::infoPath() const
{
    return std::string("/apdrive/1/apps/") + FakeIdentityService::ClientId + "/assets";
}

std::string FakeAssetService::filePath(const std::string& name)
{
    return "/files/" + name;
}

std::string FakeAssetService::fileUrl(const std::string& name) const
{
    return m_fake.url(filePath(name));
}

void FakeAssetService::addAsset(const std::string& name, const std::string& bytes, int version)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Hosted& asset = m_assets[name];
        asset.bytes = bytes;
        asset.hash = "h-" + name + "-" + std::to_string(version);
    }
    setFileMode(name, Plain);
}

void FakeAssetService::addAssetOfSize(const std::string& name, uint64_t size, int version)
{
    std::string bytes(size, '\0');
    uint32_t state = 2463534242u + static_cast<uint32_t>(version);
    for (char& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    addAsset(name, bytes, version);
}

void FakeAssetService::setFileMode(const std::string& name, FileMode mode)
{
    LoopbackReply reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Hosted& asset = m_assets[name];
        asset.mode = mode;
        reply = LoopbackReply::text(200, asset.bytes);
        reply.contentType = "application/octet-stream";
        if (mode == Chunked)
            reply.chunkedFraming();
        else if (mode == Slow)
            reply.delayedBy(300);
        else if (mode == CutShort)
            reply.body = asset.bytes.substr(0, asset.bytes.size() / 2);
        else if (mode == ErrorPage)
            reply = LoopbackReply::text(500, "<html><body>Internal error</body></html>");
        else if (mode == Dropped)
            reply.chunkedFraming().closedAfterHead();
    }
    m_fake.server().route("GET", filePath(name), std::vector<LoopbackReply>{reply});
}

void FakeAssetService::setEntry(const std::string& name, const std::string& json)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_assets[name].entry = json;
}

void FakeAssetService::markFailed(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failed.insert(name);
}

void FakeAssetService::setAnswer404(bool answer404)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer404 = answer404;
}

void FakeAssetService::setOmitFailed(bool omit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_omitFailed = omit;
}

std::string FakeAssetService::hashOf(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_assets.find(name);
    return found == m_assets.end() ? "" : found->second.hash;
}

size_t FakeAssetService::downloads(const std::string& name) const
{
    return m_fake.requestCount(filePath(name));
}

std::string FakeAssetService::entryOf(const std::string& name, const Hosted& asset) const
{
    if (!asset.entry.empty())
        return asset.entry;
    util::JSON entry;
    entry["name"] = name;
    entry["url"] = fileUrl(name);
    entry["hash"] = asset.hash;
    entry["size"] = static_cast<int64_t>(asset.bytes.size());
    return entry.toString(false);
}

LoopbackReply FakeAssetService::answer(const RecordedRequest& request)
{
    const std::string token = request.header("X-Access-Token");
    if (m_fake.identity().accountOfAccessToken(token).empty() && !m_fake.identity().isDeviceAccessToken(token))
        return LoopbackReply::json(401, "{}");
    std::vector<std::string> names;
    for (const auto& field : parseForm(request.query))
        if (field.first == "name")
            names.push_back(field.second);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (names.empty())
        for (const auto& asset : m_assets)
            names.push_back(asset.first);
    std::string assets;
    util::JSON::Array failed;
    for (const std::string& name : names)
    {
        const auto found = m_assets.find(name);
        if (found == m_assets.end() || m_failed.count(name) != 0)
            failed.push_back(util::JSON(name));
        else
            assets += (assets.empty() ? "" : ",") + entryOf(name, found->second);
    }
    std::string body = "{\"assets\":[" + assets + "]";
    if (!m_omitFailed)
        body += ",\"failedAssets\":" + util::JSON(failed).toString(false);
    body += "}";
    return LoopbackReply::json(m_answer404 ? 404 : 200, body);
}

}
