#include "tools/CloudServer/CloudServer.h"

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "TestSupport/CloudFake/FakeAdsService.h"
#include "TestSupport/CloudFake/FakeAssetService.h"
#include "TestSupport/CloudFake/FakeChannelService.h"
#include "TestSupport/CloudFake/FakeCollectorService.h"
#include "TestSupport/CloudFake/FakeConfigurationService.h"
#include "TestSupport/CloudFake/FakeFlowRouter.h"
#include "TestSupport/CloudFake/FakeFriendsService.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"
#include "TestSupport/CloudFake/FakeLoginService.h"
#include "TestSupport/CloudFake/FakeMatchmakingService.h"
#include "TestSupport/CloudFake/FakeMessagingService.h"
#include "TestSupport/CloudFake/FakePushService.h"
#include "TestSupport/CloudFake/FakeStorageService.h"
#include "TestSupport/TempDirectory.h"
#include "tools/CloudServer/SeedPictures.h"
#include "tools/CloudServer/SeedVideos.h"
#include "tools/PromoContent/PromoContent.h"

namespace cloudserver
{
using nlohmann::json;

namespace
{
constexpr const char* kServerMark = "{server}";
constexpr const char* kVideosMark = "{videos}";

// A seed's answer: an object or a list as its JSON text, a string as it is; "{server}" in it is
// the server's URL, which is known only once the port is taken.
std::string AnswerText(const json& value, const std::string& url)
{
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    for (size_t at = text.find(kServerMark); at != std::string::npos; at = text.find(kServerMark, at + url.size()))
        text.replace(at, std::string(kServerMark).size(), url);
    return text;
}


bool IsText(const json& object, const char* member)
{
    return object.contains(member) && object[member].is_string() && !object[member].get<std::string>().empty();
}

std::string AccountsFault(const json& accounts)
{
    if (!accounts.is_array())
        return "\"accounts\" is not a list";
    for (const json& account : accounts)
        if (!account.is_object() || !IsText(account, "email") || !IsText(account, "password"))
            return "an account needs the texts \"email\" and \"password\"";
    return {};
}

std::string Replaced(std::string text, const std::string& mark, const std::string& by)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The channel's videos, as its content document lists them.
std::string VideoList(const json& seed, const std::string& url)
{
    if (!seed.contains("channel") || !seed["channel"].contains("content/videos"))
        return "[]";
    const json& videos = seed["channel"]["content/videos"];
    if (!videos.is_object() || !videos.contains("content") || !videos["content"].is_array())
        return "[]";
    return AnswerText(videos["content"], url);
}

// A file name of the seed's own folder: no folders, no way out of it.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The first fault of the seed's shape; empty when it has none.
std::string SeedFault(const json& seed)
{
    if (!seed.is_object())
        return "the seed is not a JSON object";
    if (seed.contains("client"))
    {
        const json& client = seed["client"];
        if (!client.is_object() || !client.contains("id") || !client["id"].is_string() || !client.contains("secret") ||
            !client["secret"].is_string())
            return "\"client\" needs the texts \"id\" and \"secret\"";
    }
    if (seed.contains("time") && !seed["time"].is_number_integer())
        return "\"time\" is not a whole number of seconds";
    if (seed.contains("leaderboards"))
    {
        if (!seed["leaderboards"].is_object())
            return "\"leaderboards\" is not an object of boards";
        for (const auto& [board, entries] : seed["leaderboards"].items())
        {
            if (!entries.is_array())
                return "board \"" + board + "\" is not a list of entries";
            for (const json& entry : entries)
                if (!entry.is_object() || !entry.contains("account") || !entry["account"].is_string() || !entry.contains("points") ||
                    !entry["points"].is_number_integer() || entry["points"].get<int64_t>() < 0)
                    return "an entry of board \"" + board + "\" needs an \"account\" text and \"points\" of 0 or more";
        }
    }
    if (seed.contains("ads"))
    {
        if (!seed["ads"].is_object())
            return "\"ads\" is not an object of placements";
        for (const auto& [placement, answers] : seed["ads"].items())
            if (!answers.is_array() || answers.empty())
                return "placement \"" + placement + "\" is not a list of answers";
    }
    for (const char* member : {"channel", "assets", "assetFiles", "pictures"})
        if (seed.contains(member) && !seed[member].is_object())
            return std::string("\"") + member + "\" is not an object";
    if (seed.contains("assets"))
        for (const auto& [name, text] : seed["assets"].items())
            if (!text.is_string())
                return "asset \"" + name + "\" is not a text";
    if (seed.contains("assetFiles"))
        for (const auto& [name, file] : seed["assetFiles"].items())
            if (!file.is_string() || !IsPlainFileName(file.get<std::string>()))
                return "asset file \"" + name + "\" is not the name of a file beside the seed";
    if (seed.contains("videos"))
        if (std::string fault = VideosFault(seed["videos"]); !fault.empty())
            return fault;
    if (seed.contains("rewardVoucher") &&
        (!seed["rewardVoucher"].is_string() || seed["rewardVoucher"].get<std::string>().empty() ||
         seed["rewardVoucher"].get<std::string>().find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
             std::string::npos))
        return "\"rewardVoucher\" needs a text of letters, digits, '-' and '_'";
    if (seed.contains("crossPromotion") && (!seed["crossPromotion"].is_object() || !seed["crossPromotion"].contains("placement") ||
                                            !seed["crossPromotion"]["placement"].is_string()))
        return "\"crossPromotion\" needs the text \"placement\"";
    if (seed.contains("accounts"))
        if (std::string fault = AccountsFault(seed["accounts"]); !fault.empty())
            return fault;
    if (seed.contains("pictures"))
        return PicturesFault(seed["pictures"]);
    return {};
}
}  // namespace

testsupport::LoopbackLimits CloudServer::DefaultLimits()
{
    testsupport::LoopbackLimits limits;
    limits.bodyBytes = size_t(1) << 20;
    // Sixteen of the largest requests unfinished at once: the game sends a few at a time.
    limits.heldBytes = size_t(16) << 20;
    return limits;
}

CloudServer::CloudServer(int port, const testsupport::LoopbackLimits& limits) : m_Fake(testsupport::LoopbackServer::Http, port, limits)
{
    m_Leaderboards = std::make_unique<testsupport::FakeLeaderboardService>(m_Fake);
    m_Storage = std::make_unique<testsupport::FakeStorageService>(m_Fake);
    m_Messaging = std::make_unique<testsupport::FakeMessagingService>(m_Fake);
    m_FlowRouter = std::make_unique<testsupport::FakeFlowRouter>(m_Fake);
    m_Matchmaking = std::make_unique<testsupport::FakeMatchmakingService>(m_Fake, *m_FlowRouter);
    m_Ads = std::make_unique<testsupport::FakeAdsService>(m_Fake);
    m_Channel = std::make_unique<testsupport::FakeChannelService>(m_Fake);
    m_Assets = std::make_unique<testsupport::FakeAssetService>(m_Fake);
    m_Push = std::make_unique<testsupport::FakePushService>(m_Fake);
    m_Friends = std::make_unique<testsupport::FakeFriendsService>(m_Fake);
    m_Collector = std::make_unique<testsupport::FakeCollectorService>(m_Fake);
    m_Fake.identity().followClock();
}

// The services are members after the fake, so they would go first, under answers still running.
CloudServer::~CloudServer() { m_Fake.stop(); }

int CloudServer::Port() const { return const_cast<testsupport::CloudFake&>(m_Fake).server().port(); }

bool CloudServer::Seed(const std::string& seedText, std::string& error, const std::string& folder)
{
    const json seed = json::parse(seedText, nullptr, false);
    if (seed.is_discarded())
    {
        error = "the seed is not JSON";
        return false;
    }
    error = SeedFault(seed);
    if (!error.empty())
        return false;
    // Drawn before anything is applied: a drawing that does not parse leaves the server as it was.
    std::vector<std::pair<std::string, std::string>> pictures;
    if (!DrawPictures(seed, pictures, error))
        return false;
    // The videos' art lies in the demo's art folder beside the seed.
    std::vector<std::pair<std::string, std::string>> videoFiles;
    if (seed.contains("videos") && !DrawVideos(seed["videos"], folder.empty() ? folder : folder + "/Art", videoFiles, error))
        return false;
    // Files are read before anything is applied, so a missing one changes nothing.
    std::vector<std::pair<std::string, std::string>> files;
    if (seed.contains("assetFiles"))
        for (const auto& [name, file] : seed["assetFiles"].items())
        {
            std::string text;
            if (folder.empty() || !testsupport::ReadFileBytes(folder + "/" + file.get<std::string>(), text))
            {
                error = "cannot read the asset file " + file.get<std::string>() + " beside the seed";
                return false;
            }
            files.emplace_back(name, text);
        }
    if (seed.contains("client"))
        m_Fake.acceptClient(seed["client"]["id"].get<std::string>(), seed["client"]["secret"].get<std::string>());
    if (seed.contains("time"))
        m_Fake.identity().setTime(seed["time"].get<int64_t>());
    if (seed.contains("configuration"))
        m_Fake.configuration().setAnswer(AnswerText(seed["configuration"], Url()));
    if (seed.contains("leaderboards"))
        for (const auto& [board, entries] : seed["leaderboards"].items())
        {
            m_Leaderboards->addLeaderboard(board);
            for (const json& entry : entries)
                m_Leaderboards->setPoints(board, entry["account"].get<std::string>(), entry["points"].get<int64_t>());
        }
    if (seed.contains("ads"))
        for (const auto& [placement, answers] : seed["ads"].items())
        {
            std::vector<testsupport::FakeAnswer> scripted;
            for (const json& answer : answers)
                scripted.push_back(testsupport::FakeAnswer::withStatus(200, AnswerText(answer, Url())));
            m_Ads->setAds(placement, scripted);
        }
    if (seed.contains("rewardVoucher"))
        m_Ads->setRewardVoucher(seed["rewardVoucher"].get<std::string>());
    if (seed.contains("gameList"))
        m_Ads->setGameList(AnswerText(seed["gameList"], Url()));
    if (seed.contains("channel"))
        for (const auto& [path, body] : seed["channel"].items())
            m_Channel->setAnswer(path, 200, AnswerText(body, Url()));
    const std::string videos = VideoList(seed, Url());
    if (seed.contains("assets"))
        for (const auto& [name, text] : seed["assets"].items())
            m_Assets->addAsset(name, Replaced(AnswerText(text, Url()), kVideosMark, videos));
    for (const auto& [name, text] : files)
        m_Assets->addAsset(name, Replaced(AnswerText(text, Url()), kVideosMark, videos));
    for (const auto& [name, file] : videoFiles)
        m_Assets->addAsset(name, file);
    if (seed.contains("accounts"))
        for (const json& account : seed["accounts"])
            m_Fake.logins().addEmailAccount(account["email"].get<std::string>(), account["password"].get<std::string>());
    for (const auto& [name, png] : pictures)
        m_Assets->addAsset(name, png);
    if (seed.contains("crossPromotion"))
        return HostPromotion(seed["crossPromotion"]["placement"].get<std::string>(), error);
    return true;
}

bool CloudServer::DrawPictures(const json& seed, std::vector<std::pair<std::string, std::string>>& pictures, std::string& error)
{
    if (!seed.contains("pictures"))
        return true;
    for (const auto& [name, picture] : seed["pictures"].items())
    {
        std::string png;
        if (!DrawPicture(picture, png, error))
        {
            error = "picture \"" + name + "\": " + error;
            return false;
        }
        pictures.emplace_back(name, std::move(png));
    }
    return true;
}

bool CloudServer::HostPromotion(const std::string& placement, std::string& error)
{
    testsupport::TempDirectory folder;
    const std::string fileRoot = Url() + "/files";
    if (!promocontent::WritePromoContent(folder.Path(), fileRoot, error))
        return false;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        std::string bytes;
        if (!testsupport::ReadFileBytes(entry.path().string(), bytes))
        {
            error = "cannot read the promotion file " + entry.path().string();
            return false;
        }
        m_Assets->addAsset(entry.path().filename().string(), bytes);
    }
    m_Ads->setAd(placement, R"({"type":"ad","adType":"banner","contentType":"image","content":")" + fileRoot + "/document.json\"}");
    return true;
}

bool CloudServer::SeedFromFile(const std::string& path, std::string& error)
{
    std::string text;
    if (!testsupport::ReadFileBytes(path, text))
    {
        error = "cannot read the seed " + path;
        return false;
    }
    if (!Seed(text, error, std::filesystem::path(path).parent_path().string()))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}
}  // namespace cloudserver
