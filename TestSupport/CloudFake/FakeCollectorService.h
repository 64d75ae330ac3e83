#pragma once
// The analytics collector of the cloud fake: POST "/collector/1.0/events"
// takes a gzip stream of one event log in protocol-buffer form (field 1 the
// access token, field 2 the events: 1 name, 2 timestamp, 3 parameters of 1
// name and 2 value) and answers 200. Answers queued on the fake (400, 500,
// 401, ...) come first. The decoder is the fake's own, so it checks the
// client's encoding rather than sharing it. The server library inflates gzip
// bodies before the fake sees them, and refuses those that do not inflate.

#include <string>
#include <utility>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeCollectorService
{
public:
    static const char* const EventsPath;

    struct UploadedEvent
    {
        std::string name;
        std::string timestamp;
        std::vector<std::pair<std::string, std::string>> parameters;
    };

    struct Upload
    {
        bool decoded = false;   // a gzip stream of a well-formed log
        std::string headerToken;  // the request's X-Access-Token
        std::string bodyToken;    // the log's access_token
        std::vector<UploadedEvent> events;
        std::string contentType;
        std::string contentEncoding;
    };

    explicit FakeCollectorService(CloudFake& fake);

    // Every request to the route, decoded, in arrival order.
    std::vector<Upload> uploads() const;

    // The bytes of a gzip or zlib stream; false when it is none.
    static bool inflate(const std::string& compressed, std::string& out);
    static bool decodeLog(const std::string& bytes, Upload& upload);

private:
    CloudFake& m_fake;
};

}
