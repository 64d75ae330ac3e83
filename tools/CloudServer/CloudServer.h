#pragma once
// CloudServer: every service of the cloud fake on one loopback port, filled with the data of a
// seed document, for a player a user runs by hand (scripts/run.sh --cloud) and for tests of whole
// runs. The seed is JSON, every member optional:
//
//   {"client": {"id": "...", "secret": "..."},      the player's own client texts
//    "time": 1767220200,                            a fixed server time; without it, the clock's
//    "configuration": {...},                        the configuration service's answer
//    "leaderboards": {"board": [{"account": "Ada", "points": 5230}, ...]},
//    "ads": {"placement": [answer, ...]},           ad answers in turn, the last repeating
//    "gameList": {...},                             the cross-promotion set
//    "rewardVoucher": "demo-reward",                the voucher the ad tracking answers carry, which
//                                                   verifies a rewarded video watched to its end
//    "channel": {"content/videos": {...}, ...},     channel documents by path
//    "assets": {"name": "text", ...},               asset files, also served at /files/<name>
//    "assetFiles": {"name": "file", ...},           asset files read from files beside the seed
//    "videos": {"name": {"seconds": 2, "width": 320, "height": 180}, ...}
//                                                   H.264 videos of the demo's numbered scene that
//                                                   the server writes, served at /files/<name>
//    "crossPromotion": {"placement": "cross_promo"}, the cross-promotion panel's demo set, its
//                                                   document the placement's banner
//    "accounts": [{"email": "...", "password": "..."}, ...]
//                                                   verified accounts a player signs in to
//    "pictures": {"name.png": {"width": 320, "height": 50, "svg": "<svg ...>"}, ...}}
//                                                   PNG files served at /files/<name>: the drawing
//                                                   rasterised, or without one the demo channel's
//                                                   thumbnail drawn at that size
//
// Answers given as JSON objects are served as their text; strings are served as they are.
// "{server}" in an answer stands for the server's URL; "{videos}" in an asset for the list of the
// channel's videos ("content" of "content/videos") as JSON, for the channel's page.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport
{
class FakeAdsService;
class FakeAssetService;
class FakeChannelService;
class FakeCollectorService;
class FakeFlowRouter;
class FakeFriendsService;
class FakeLeaderboardService;
class FakeMatchmakingService;
class FakeMessagingService;
class FakePushService;
class FakeStorageService;
}  // namespace testsupport

namespace cloudserver
{
class CloudServer
{
public:
    // What a request may take: the game's requests are small, so a body past 1 MiB is refused,
    // and the requests not yet whole hold 16 MiB at most in all.
    static testsupport::LoopbackLimits DefaultLimits();

    // Listens on 127.0.0.1 at the port (0: one the system picks); a port that cannot be listened
    // on throws std::runtime_error saying why.
    explicit CloudServer(int port, const testsupport::LoopbackLimits& limits = DefaultLimits());
    // Stops the server and waits for its answers before any service goes.
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Applies the seed's text; false with the reason for a text that is not a seed (then nothing
    // of it is applied) or a promotion set that cannot be written.
    // Asset files are read from the folder (empty: a seed that names any is refused).
    bool Seed(const std::string& seedText, std::string& error, const std::string& folder = std::string());
    bool SeedFromFile(const std::string& path, std::string& error);

    std::string Url() const { return m_Fake.serverUrl(); }
    int Port() const;

    testsupport::CloudFake& Fake() { return m_Fake; }
    testsupport::FakeLeaderboardService& Leaderboards() { return *m_Leaderboards; }
    testsupport::FakeAdsService& Ads() { return *m_Ads; }
    testsupport::FakeChannelService& Channel() { return *m_Channel; }
    testsupport::FakeAssetService& Assets() { return *m_Assets; }
    testsupport::FakeStorageService& Storage() { return *m_Storage; }

private:
    bool HostPromotion(const std::string& placement, std::string& error);
    // The seed's pictures as PNG files by name.
    static bool DrawPictures(const nlohmann::json& seed, std::vector<std::pair<std::string, std::string>>& pictures, std::string& error);

    testsupport::CloudFake m_Fake;
    std::unique_ptr<testsupport::FakeLeaderboardService> m_Leaderboards;
    std::unique_ptr<testsupport::FakeStorageService> m_Storage;
    std::unique_ptr<testsupport::FakeMessagingService> m_Messaging;
    std::unique_ptr<testsupport::FakeFlowRouter> m_FlowRouter;
    std::unique_ptr<testsupport::FakeMatchmakingService> m_Matchmaking;
    std::unique_ptr<testsupport::FakeAdsService> m_Ads;
    std::unique_ptr<testsupport::FakeChannelService> m_Channel;
    std::unique_ptr<testsupport::FakeAssetService> m_Assets;
    std::unique_ptr<testsupport::FakePushService> m_Push;
    std::unique_ptr<testsupport::FakeFriendsService> m_Friends;
    std::unique_ptr<testsupport::FakeCollectorService> m_Collector;
};
}  // namespace cloudserver
