#pragma once
// The ads service of the cloud fake, under "/ads/1.0/" (POST, form bodies):
// - "ad": the answers scripted for the placement named by "ctx", in turn, the
//   last one repeating; "{}" (no ad) for a placement without any;
// - "track/image", "track/link", "track/video": "OK", or, once a reward voucher is set, the image
//   and video tracking answer {"voucher":{"id":...}}, which verifies a rewarded view;
// - "gameList": the list set with setGameList ({"ttl":24,"gameCount":0} at first);
// - "track/download": 200 with an empty body.
// Answers queued on the fake (CloudFake::queueAnswer) come first, as for
// every service. Every request is recorded with its form fields in order.

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeAdsService
{
public:
    static const char* const AdPath;
    static const char* const TrackImagePath;
    static const char* const TrackLinkPath;
    static const char* const TrackVideoPath;
    static const char* const GameListPath;
    static const char* const DownloadPath;

    explicit FakeAdsService(CloudFake& fake);
    FakeAdsService(const FakeAdsService&) = delete;
    FakeAdsService& operator=(const FakeAdsService&) = delete;

    // Replaces the placement's answers.
    void setAds(const std::string& placement, const std::vector<FakeAnswer>& answers);
    void setAd(const std::string& placement, const std::string& body) { setAds(placement, {FakeAnswer::withStatus(200, body)}); }
    void setGameList(const std::string& body);
    // The voucher the image and video tracking answers carry; empty answers "OK" again.
    void setRewardVoucher(const std::string& voucher);

    // The form fields of every request to the path, in arrival order.
    std::vector<FormFields> formsTo(const std::string& path) const;
    // Those of the "ad" requests of one placement.
    std::vector<FormFields> adRequestsOf(const std::string& placement) const;

private:
    LoopbackReply ad(const RecordedRequest& request);
    LoopbackReply tracked() const;

    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<FakeAnswer>> m_ads;
    std::map<std::string, size_t> m_answered;
    std::string m_gameList = "{\"ttl\":24,\"gameCount\":0}";
    std::string m_voucher;
};

}
