#include "TestSupport/CloudFake/FakeChannelService.h"

namespace testsupport {

const char* const FakeChannelService::Root = "/channel/1.2/";

FakeChannelService::FakeChannelService(CloudFake& fake) : m_fake(fake) {}

void FakeChannelService::setAnswer(const std::string& path, int status, const std::string& body)
{
    m_fake.route("GET", Root + path, [status, body](const RecordedRequest&) {
        LoopbackReply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = "application/json";
        return reply;
    });
}

std::vector<RecordedRequest> FakeChannelService::requestsTo(const std::string& path) const
{
    return m_fake.requestsTo(Root + path);
}

std::vector<std::pair<std::string, std::string>> FakeChannelService::queryItems(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> items;
    size_t start = 0;
    while (start <= query.size() && !query.empty())
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string item = query.substr(start, end - start);
        const size_t equals = item.find('=');
        items.emplace_back(item.substr(0, equals), equals == std::string::npos ? "" : item.substr(equals + 1));
        start = end + 1;
    }
    return items;
}

}
