// The cloud server: the demo seed's set (with the video it writes) served at the server's own
// address, a board for every one the game names, its account signed in to and its ads' pictures
// drawn, seeds of the wrong shape refused whole, an answer under way when the server goes, a body
// past its bound refused before it is read, and the program around a player: a taken port refused
// with the reason, the program's end ending the server, and a stopped server stopping the program
// with it.
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Media/MovieFile.h"
#include "Platform/Media/VideoPictures.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"
#include "TestSupport/LoopbackServer/LoopbackListener.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"
#include "tools/CloudServer/CloudServer.h"

namespace cloudservertests
{
using cloudserver::CloudServer;
using testsupport::ProgramRun;
using testsupport::RunProgram;

struct Fetched
{
    long status = 0;
    std::string body;
};

size_t Append(char* data, size_t size, size_t count, void* to)
{
    static_cast<std::string*>(to)->append(data, size * count);
    return size * count;
}

// A GET, or a POST of the form when one is given.
Fetched Fetch(const std::string& url, const std::string& form = "")
{
    Fetched fetched;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched.body);
    if (!form.empty())
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
    curl_easy_cleanup(curl);
    return fetched;
}

// The port the program printed it serves at; 0 when it printed none.
int PrintedPort(const std::string& output)
{
    const std::string mark = "(port ";
    const size_t at = output.find(mark);
    return at == std::string::npos ? 0 : std::stoi(output.substr(at + mark.size()));
}

bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

TEST(CloudServerTest, TheDemoSeedServesItsChannelFeedAndPromotionSetAtTheServersOwnAddress)
{
    CloudServer server(0);
    std::string error;
    ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
    const std::string files = server.Url() + "/files/";

    const Fetched feed = Fetch(server.Url() + "/channel/1.2/content/videos");
    EXPECT_EQ(feed.status, 200);
    EXPECT_NE(feed.body.find("\"contentUrl\":\"" + files + "v1.mp4\""), std::string::npos) << feed.body;
    EXPECT_EQ(feed.body.find("{server}"), std::string::npos) << feed.body;

    const Fetched banner = Fetch(server.Url() + "/ads/1.0/ad", "ctx=cross_promo");
    EXPECT_NE(banner.body.find("\"content\":\"" + files + "document.json\""), std::string::npos) << banner.body;
    EXPECT_EQ(Fetch(server.Url() + "/ads/1.0/ad", "ctx=another").body, "{}");
    const Fetched document = Fetch(files + "document.json");
    EXPECT_EQ(document.status, 200);
    EXPECT_NE(document.body.find(files + "atlas.png"), std::string::npos) << document.body;
    const Fetched atlas = Fetch(files + "atlas.png");
    EXPECT_EQ(atlas.body.substr(0, 4), "\x89PNG");

    // The rewarded video's answer names the video the server wrote, which the media layer reads
    // as the seed's length and frame size, its frames numbered; the channel's videos too.
    const Fetched offer = Fetch(server.Url() + "/ads/1.0/ad", "ctx=time_offer_video");
    EXPECT_NE(offer.body.find("\"content\":\"" + files + "offer.mp4\""), std::string::npos) << offer.body;
    EXPECT_NE(offer.body.find("\"rewardable\":\"true\""), std::string::npos) << offer.body;
    const Fetched video = Fetch(files + "offer.mp4");
    ASSERT_EQ(video.status, 200);
    testsupport::TempDirectory folder;
    const std::string path = folder.File("offer.mp4");
    std::ofstream(path, std::ios::binary) << video.body;
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(path);
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->video, nullptr);
    EXPECT_DOUBLE_EQ(movie->duration, 3.0);
    EXPECT_EQ(movie->video->width, 320);
    EXPECT_EQ(movie->video->height, 180);
    EXPECT_EQ(movie->video->firstMissingSample, 75u);
    // The channel's two videos: clips of the demo's art, each its own, numbered frame by frame.
    std::vector<std::vector<uint8_t>> lastFrames;
    for (const char* channelVideo : {"v1.mp4", "v2.mp4"})
    {
        const Fetched fetched = Fetch(files + channelVideo);
        ASSERT_EQ(fetched.status, 200) << channelVideo;
        EXPECT_LT(fetched.body.size(), 512u * 1024) << channelVideo;
        const std::string channelPath = folder.File(channelVideo);
        std::ofstream(channelPath, std::ios::binary) << fetched.body;
        const std::shared_ptr<const media::MovieFile> channelMovie = media::ReadMovieFile(channelPath);
        ASSERT_NE(channelMovie, nullptr) << channelVideo;
        EXPECT_DOUBLE_EQ(channelMovie->duration, 4.0) << channelVideo;
        media::VideoPictures pictures(channelMovie);
        bool failed = false;
        const std::shared_ptr<const uikit::LayerImage> last = pictures.PictureAt(3.96, failed);
        ASSERT_NE(last, nullptr) << channelVideo;
        EXPECT_EQ(videofiles::ReadPictureBarCode(last->bgra.data(), last->width, last->height), 99) << channelVideo;
        lastFrames.push_back(last->bgra);
    }
    ASSERT_EQ(lastFrames.size(), 2u);
    size_t differing = 0;
    for (size_t i = 0; i < lastFrames[0].size() && i < lastFrames[1].size(); ++i)
        differing += std::abs(int(lastFrames[0][i]) - int(lastFrames[1][i])) > 32 ? 1 : 0;
    EXPECT_GT(differing, lastFrames[0].size() / 4) << "two different clips";

    // A rewarded view's tracking answers with the seed's voucher, which verifies the reward.
    EXPECT_EQ(Fetch(server.Url() + "/ads/1.0/track/video", "adId=offer-1&percent=100").body, "{\"voucher\":{\"id\":\"demo-reward\"}}");
    EXPECT_EQ(Fetch(server.Url() + "/ads/1.0/track/link", "linkId=l").body, "OK");
}

// The names of the boards of the game's online content table, wherever the level holds it.
void CollectBoardNames(const nlohmann::json& value, std::vector<std::string>& names)
{
    if (value.is_object() && value.contains("leaderboards") && value["leaderboards"].is_array())
        for (const nlohmann::json& board : value["leaderboards"])
            if (board.is_object() && board.contains("name") && board["name"].is_string())
                names.push_back(board["name"].get<std::string>());
    if (value.is_structured())
        for (const nlohmann::json& item : value)
            CollectBoardNames(item, names);
}

// A board the fake was not seeded with would be no board at all: each the game names is seeded,
// empty where nobody has a time yet.
TEST(CloudServerTest, TheDemoSeedHasEveryBoardTheGameNames)
{
    std::ifstream levelFile(std::filesystem::path(DEMO_CLOUD_SEED).parent_path() / "contraption-level.json");
    const nlohmann::json level = nlohmann::json::parse(levelFile, nullptr, false);
    ASSERT_FALSE(level.is_discarded());
    std::vector<std::string> named;
    CollectBoardNames(level, named);
    ASSERT_FALSE(named.empty());
    std::ifstream seedFile(DEMO_CLOUD_SEED);
    const nlohmann::json seed = nlohmann::json::parse(seedFile, nullptr, false);
    ASSERT_TRUE(!seed.is_discarded() && seed.contains("leaderboards"));
    for (const std::string& name : named)
        EXPECT_TRUE(seed["leaderboards"].contains(name)) << name;
}

// The seed's account signs in by its e-mail and password alone; the banner and the interstitial
// name the pictures the server drew from the seed's drawings, PNG files of the drawings' sizes
// with their colours, and a link to a page it serves.
TEST(CloudServerTest, TheDemoSeedsAccountSignsInAndItsAdsPicturesAreDrawnAtTheirSizes)
{
    CloudServer server(0);
    std::string error;
    ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
    const std::string login = server.Url() + "/identity/3.0/gwid/login";
    EXPECT_EQ(Fetch(login, "email=ada%40zelvo.test&password=contraption").status, 200);
    EXPECT_EQ(Fetch(login, "email=ada%40zelvo.test&password=contraptions").status, 401);
    EXPECT_EQ(Fetch(login, "email=bruno%40zelvo.test&password=contraption").status, 404);

    const std::string files = server.Url() + "/files/";
    const struct
    {
        const char* placement;
        const char* adType;
        const char* picture;
        int width, height;
    } ads[] = {{"menu_banner", "banner", "ad-banner.png", 320, 50}, {"menu_interstitial", "interstitial", "ad-interstitial.png", 400, 300}};
    for (const auto& ad : ads)
    {
        const Fetched answer = Fetch(server.Url() + "/ads/1.0/ad", std::string("ctx=") + ad.placement);
        EXPECT_NE(answer.body.find(std::string("\"adType\":\"") + ad.adType + "\""), std::string::npos) << answer.body;
        EXPECT_NE(answer.body.find("\"content\":\"" + files + ad.picture + "\""), std::string::npos) << answer.body;
        EXPECT_NE(answer.body.find("\"link\":\"" + files + "ad-page.html\""), std::string::npos) << answer.body;
        const Fetched picture = Fetch(files + ad.picture);
        testsupport::DecodedPNG decoded;
        ASSERT_TRUE(testsupport::DecodePNG(std::vector<uint8_t>(picture.body.begin(), picture.body.end()), decoded, &error)) << ad.picture << ": " << error;
        EXPECT_EQ(decoded.width, ad.width);
        EXPECT_EQ(decoded.height, ad.height);
        // Top row first: the drawings' dark frame (the banner) or sky (the interstitial) at the top,
        // green ground at the foot.
        const uint8_t* top = &decoded.rgba[(size_t(1) * size_t(decoded.width) + 1) * 4];
        const uint8_t* foot = &decoded.rgba[(size_t(decoded.height - 2) * size_t(decoded.width) + size_t(decoded.width) / 2) * 4];
        EXPECT_LT(top[1], 230) << ad.picture << " is not blank white at the top";
        EXPECT_GT(foot[1], foot[0] + 40) << ad.picture << " has green ground at its foot";
        EXPECT_EQ(foot[3], 255);
    }
    EXPECT_EQ(Fetch(files + "ad-page.html").status, 200);
}

TEST(CloudServerTest, ASeedOfTheWrongShapeIsRefusedWithItsReasonAndChangesNothing)
{
    const struct
    {
        const char* seed;
        const char* reason;
    } cases[] = {
        {"not json", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"client": {"id": "x"}})", "\"secret\""},
        {R"({"time": "noon"})", "\"time\""},
        {R"({"leaderboards": {"b": [{"account": "A", "points": -5}]}})", "board \"b\""},
        {R"({"ads": {"p": []}})", "placement \"p\""},
        {R"({"assets": {"a": 3}})", "asset \"a\""},
        {R"({"crossPromotion": {}})", "\"placement\""},
        {R"({"rewardVoucher": "a\"b"})", "\"rewardVoucher\""},
        {R"({"rewardVoucher": 3})", "\"rewardVoucher\""},
        {R"({"videos": {"v.mp4": {"seconds": 0, "width": 320, "height": 180}}})", "video \"v.mp4\""},
        {R"({"videos": {"v.mp4": {"seconds": 2, "width": 320}}})", "video \"v.mp4\""},
        {R"({"videos": {"v.mp4": {"seconds": 2, "width": 321, "height": 180}}})", "video \"v.mp4\""},
        {R"({"accounts": [{"email": "a@b.c"}]})", "\"password\""},
        {R"({"accounts": {"email": "a@b.c", "password": "p"}})", "\"accounts\""},
        {R"({"pictures": {"p.png": {"width": 0, "height": 5, "svg": "<svg/>"}}})", "picture \"p.png\""},
        {R"({"pictures": {"p.png": {"width": 1025, "height": 5}}})", "picture \"p.png\""},
        {R"({"pictures": {"p.png": {"width": 5, "height": 5, "svg": 3}}})", "picture \"p.png\""},
        {R"({"pictures": {"p.png": {"width": 5, "height": 5, "svg": "not a drawing"}}})", "picture \"p.png\""},
    };
    CloudServer server(0);
    for (const auto& c : cases)
    {
        // A good part before the bad one is not applied either.
        std::string seed = c.seed;
        if (seed.front() == '{' && seed.size() > 2)
            seed = R"({"channel": {"content/videos": {"content": []}}, )" + seed.substr(1);
        std::string error;
        EXPECT_FALSE(server.Seed(seed, error)) << seed;
        EXPECT_NE(error.find(c.reason), std::string::npos) << seed << ": " << error;
    }
    EXPECT_EQ(Fetch(server.Url() + "/channel/1.2/content/videos").status, 404);
}

// The services are the server's members after its fake; an answer still running as the server
// goes must find them.
TEST(CloudServerTest, AnAnswerUnderWayWhenTheServerGoesStillFindsTheServices)
{
    auto server = std::make_unique<CloudServer>(0);
    testsupport::FakeLeaderboardService& boards = server->Leaderboards();
    boards.addLeaderboard("board");
    testsupport::LoopbackServer& loopback = server->Fake().server();
    server->Fake().route("GET", "/test/held", [&boards, &loopback](const testsupport::RecordedRequest&) {
        loopback.waitForStop(60000);
        boards.setPoints("board", "Ada", 1);
        return testsupport::LoopbackReply::text(200, "done");
    });
    std::thread request([url = server->Url()] { Fetch(url + "/test/held"); });
    EXPECT_TRUE(server->Fake().waitForRequests("/test/held", 1, 20000));
    server.reset();
    request.join();
}

TEST(CloudServerTest, ABodyPastOneMebibyteIsRefusedOnItsAnnouncedLengthBeforeItIsSent)
{
    CloudServer server(0);
    const int connection = testsupport::connectToLoopback(server.Port());
    ASSERT_GE(connection, 0);
    ASSERT_TRUE(testsupport::writeAll(connection, "POST /storage/1.0/files HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                  "Content-Type: application/octet-stream\r\nContent-Length: 1048577\r\n\r\n"));
    bool closed = false;
    const std::string answer = testsupport::readUntilClosed(connection, 20000, closed);
    ::close(connection);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413 ", 0), 0u) << answer;
    EXPECT_NE(answer.find("larger than the 1048576 bytes this server takes"), std::string::npos) << answer;
    EXPECT_TRUE(closed);
}

TEST(CloudServerTest, TheProgramRefusesATakenPortSayingSo)
{
    testsupport::TempDirectory folder;
    CloudServer holder(0);
    const ProgramRun refused = RunProgram({CLOUD_SERVER_PROGRAM, "--port", std::to_string(holder.Port())}, folder.Path(), {});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("port " + std::to_string(holder.Port()) + ": it is taken by another program"), std::string::npos)
        << refused.output;
}

TEST(CloudServerTest, TheProgramEndsWithThePlayerItRunsWithItsExitCodeAndFreesItsPort)
{
    testsupport::TempDirectory folder;
    const ProgramRun run = RunProgram(
        {CLOUD_SERVER_PROGRAM, "--seed", DEMO_CLOUD_SEED, "--", "/bin/sh", "-c", "echo \"given $*\"; exit 3", "player"}, folder.Path(), {});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    const int port = PrintedPort(run.output);
    ASSERT_GT(port, 0) << run.output;
    EXPECT_NE(run.output.find("given --cloud-server http://127.0.0.1:" + std::to_string(port)), std::string::npos) << run.output;
    EXPECT_NO_THROW(CloudServer again(port)) << "the port is free once the program ended";
}

// Stopped by a signal, the server passes it on and ends once the player has; killed outright, the
// system ends the player.
TEST(CloudServerTest, AStoppedOrKilledServerLeavesNoPlayerBehind)
{
    for (const int signal : {SIGTERM, SIGINT, SIGKILL})
    {
        testsupport::TempDirectory folder;
        const std::string pidFile = folder.File("pid");
        testsupport::StartedProgram server(
            {CLOUD_SERVER_PROGRAM, "--", "/bin/sh", "-c", "echo $$ > " + pidFile + ".tmp && mv " + pidFile + ".tmp " + pidFile + " && exec sleep 60"},
            folder.Path(), {});
        ASSERT_TRUE(server.Started());
        std::string pidText;
        ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::ReadFileBytes(pidFile, pidText) && !pidText.empty(); })) << server.Output();
        const pid_t player = std::stoi(pidText);
        const ProgramRun stopped = server.Stop(signal);
        if (signal != SIGKILL)
        {
            EXPECT_EQ(stopped.exitCode, 128 + signal) << "the player's end, by the signal passed on: " << stopped.output;
        }
        EXPECT_TRUE(testsupport::WaitFor([player] { return Gone(player); })) << "signal " << signal;
    }
}

// A stop signal sent the moment the server says it serves, while it is still starting the
// program, reaches the program all the same.
TEST(CloudServerTest, AStopSignalSentAsTheProgramStartsIsPassedOn)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        testsupport::TempDirectory folder;
        testsupport::StartedProgram server({CLOUD_SERVER_PROGRAM, "--", "/bin/sh", "-c", "exec sleep 60"}, folder.Path(), {});
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(testsupport::WaitFor([&] { return server.Output().find("serving") != std::string::npos; }));
        const ProgramRun stopped = server.Stop(SIGTERM);
        EXPECT_EQ(stopped.exitCode, 128 + SIGTERM) << "attempt " << attempt << ": " << stopped.output;
    }
}
}  // namespace cloudservertests
