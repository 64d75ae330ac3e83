/*
 * Opens a video address as a source that fills while the download runs. The ProgressiveFetch
 * reports to a SourceFeed, which passes length, bytes and end on to the ArrivingSource; the caller
 * gets source and transfer together.
 */
#include "Client/ads/ios/AdVideoStream.h"

#include <memory>

#include "Platform/Media/ArrivingSource.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/ProgressiveFetch.h"
#include "Platform/WebPage/URLText.h"

namespace svc {
namespace ads {

namespace {

// 64 shifted left by 20 bits is 67,108,864 bytes, or 64 MiB.
const uint64_t MaxVideoBytes = 64u << 20;

// What the fetch hands over goes into the source.
class SourceFeed : public webpage::ProgressiveReceiver
{
public:
    explicit SourceFeed(std::shared_ptr<media::ArrivingSource> source) : m_source(std::move(source)) {}
    void BodyLength(uint64_t length) override { m_source->DeclareLength(length); }
    void BodyBytes(const uint8_t* data, size_t size) override { m_source->Append(data, size); }
    void Ended(const std::string& error) override { m_source->End(error); }

private:
    // Shared with the returned StreamedBytes, so the feed can still write after the caller lets
    // its source go.
    std::shared_ptr<media::ArrivingSource> m_source;
};

}

media::StreamedBytes openAdVideoStream(const std::string& url)
{
    const std::string scheme = webpage::SchemeOf(url);
    // Other schemes get a default StreamedBytes, and no fetch is made.
    if (scheme != "http" && scheme != "https")
        return media::StreamedBytes();
    media::StreamedBytes bytes;
    // Named in the log without the address's credentials.
    bytes.source = std::make_shared<media::ArrivingSource>(webpage::RemoveURLCredentials(url));
    webpage::ProgressiveLimits limits;
    limits.maxBodyBytes = MaxVideoBytes;
    bytes.transfer = std::make_shared<webpage::ProgressiveFetch>(url, limits, std::make_shared<SourceFeed>(bytes.source));
    return bytes;
}

}
}
