#include "TestSupport/CloudFake/FakeAdsService.h"

namespace testsupport {

namespace {

LoopbackReply adsReplyOf(const FakeAnswer& answer)
{
    LoopbackReply reply = LoopbackReply::json(answer.status, answer.body);
    reply.delayMillis = answer.delayMillis;
    reply.stall = answer.stall;
    reply.closeConnection = answer.closeConnection;
    return reply;
}

}

const char* const FakeAdsService::AdPath = "/ads/1.0/ad";
const char* const FakeAdsService::TrackImagePath = "/ads/1.0/track/image";
const char* const FakeAdsService::TrackLinkPath = "/ads/1.0/track/link";
const char* const FakeAdsService::TrackVideoPath = "/ads/1.0/track/video";
const char* const FakeAdsService::GameListPath = "/ads/1.0/gameList";
const char* const FakeAdsService::DownloadPath = "/ads/1.0/track/download";

FakeAdsService::FakeAdsService(CloudFake& fake) : m_fake(fake)
{
    fake.route("POST", AdPath, [this](const RecordedRequest& request) { return ad(request); });
    for (const char* path : {TrackImagePath, TrackVideoPath})
        fake.route("POST", path, [this](const RecordedRequest&) { return tracked(); });
    fake.route("POST", TrackLinkPath, [](const RecordedRequest&) { return LoopbackReply::text(200, "OK"); });
    fake.route("POST", GameListPath, [this](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return LoopbackReply::json(200, m_gameList);
    });
    fake.route("POST", DownloadPath, [](const RecordedRequest&) { return LoopbackReply::text(200, ""); });
}

void FakeAdsService::setAds(const std::string& placement, const std::vector<FakeAnswer>& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ads[placement] = answers;
    m_answered[placement] = 0;
}

void FakeAdsService::setGameList(const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gameList = body;
}

void FakeAdsService::setRewardVoucher(const std::string& voucher)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_voucher = voucher;
}

LoopbackReply FakeAdsService::tracked() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_voucher.empty())
        return LoopbackReply::text(200, "OK");
    return LoopbackReply::json(200, "{\"voucher\":{\"id\":\"" + m_voucher + "\"}}");
}

std::vector<FormFields> FakeAdsService::formsTo(const std::string& path) const
{
    std::vector<FormFields> forms;
    for (const RecordedRequest& request : m_fake.requestsTo(path))
        forms.push_back(parseForm(request.body));
    return forms;
}

std::vector<FormFields> FakeAdsService::adRequestsOf(const std::string& placement) const
{
    std::vector<FormFields> forms;
    for (const FormFields& form : formsTo(AdPath))
        if (formValue(form, "ctx") == placement)
            forms.push_back(form);
    return forms;
}

LoopbackReply FakeAdsService::ad(const RecordedRequest& request)
{
    const std::string placement = formValue(parseForm(request.body), "ctx");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_ads.find(placement);
    if (found == m_ads.end() || found->second.empty())
        return LoopbackReply::json(200, "{}");
    size_t& answered = m_answered[placement];
    const FakeAnswer& answer = found->second[std::min(answered, found->second.size() - 1)];
    ++answered;
    return adsReplyOf(answer);
}

}
