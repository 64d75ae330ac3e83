#pragma once
// The "channel" service of the cloud fake, under "/channel/1.2/" (GET):
// content documents ("content/videos", "<group>/videos", "gaming/videos",
// each with "/<id>" for one video), new-item counts (".../videos/new") and
// tracking paths, each answering what the test set for it (200 "" for a
// tracking path). Unset paths answer 404. Answers queued on the fake come
// first; every request is recorded with its query and headers.

#include <string>
#include <utility>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeChannelService
{
public:
    static const char* const Root;  // "/channel/1.2/"

    explicit FakeChannelService(CloudFake& fake);
    FakeChannelService(const FakeChannelService&) = delete;
    FakeChannelService& operator=(const FakeChannelService&) = delete;

    // path relative to the root, for example "content/videos/42".
    void setAnswer(const std::string& path, int status, const std::string& body);
    void addTrackingPath(const std::string& path) { setAnswer(path, 200, ""); }

    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    // The query's items in order, as sent (not decoded).
    static std::vector<std::pair<std::string, std::string>> queryItems(const std::string& query);

private:
    CloudFake& m_fake;
};

}
