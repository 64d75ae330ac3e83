// The player's stand-in for the cloud services, spoken to over raw sockets (so that a path reaches
// it exactly as written): the panel's placement and no other gets the folder's document, files of
// the folder are served and nothing outside it is; then the player run with the switch on the
// cross-promotion demo, headless: the debug button, a tap on the handle and on a tile, the open
// panel in a frame and the store page asked for.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/PromoServer/PromoContentServer.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "tools/PromoContent/PromoContent.h"

namespace promocontentservertests
{
struct Answer
{
    int status = 0;
    std::string body;
};

// One request on a connection of its own, the target sent as it stands.
Answer Ask(int port, const std::string& method, const std::string& target, const std::string& form = "")
{
    Answer answer;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        if (socket >= 0)
            ::close(socket);
        return answer;
    }
    const std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                (method == "POST" ? "Content-Type: application/x-www-form-urlencoded\r\n" : "") +
                                "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form;
    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, size_t(got));
    ::close(socket);
    const size_t headEnd = reply.find("\r\n\r\n");
    if (reply.compare(0, 9, "HTTP/1.1 ") != 0 || headEnd == std::string::npos)
        return answer;
    answer.status = std::stoi(reply.substr(9, 3));
    answer.body = reply.substr(headEnd + 4);
    return answer;
}

class PromoContentServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_Folder.File("served/sub"));
        testsupport::WriteFileText(m_Folder.File("served/document.json"), "{\"layout\": 1}");
        testsupport::WriteFileText(m_Folder.File("served/sub/font.bin"), "QBMX");
        testsupport::WriteFileText(m_Folder.File("secret.txt"), "not for the panel");
        std::filesystem::create_symlink(m_Folder.File("secret.txt"), m_Folder.File("served/link.txt"));
        std::string error;
        ASSERT_TRUE(m_Server.Start(0, error)) << error;
    }

    testsupport::TempDirectory m_Folder;
    PromoContentServer m_Server{m_Folder.File("served")};
};

TEST_F(PromoContentServerTest, ServesTheFoldersFilesAndNothingOutsideIt)
{
    EXPECT_EQ(m_Server.BaseUrl(), "http://127.0.0.1:" + std::to_string(m_Server.Port()));
    const Answer document = Ask(m_Server.Port(), "GET", "/promo/document.json");
    EXPECT_EQ(document.status, 200);
    EXPECT_EQ(document.body, "{\"layout\": 1}");
    EXPECT_EQ(Ask(m_Server.Port(), "GET", "/promo/sub/font.bin").body, "QBMX");

    const char* const refused[] = {
        "/promo/../secret.txt",        "/promo/%2e%2e/secret.txt", "/promo/sub/../../secret.txt",
        "/promo/%2F" "etc/hostname",   "/promo/link.txt",          "/promo/sub",
        "/promo/",                     "/promo/missing.json",      "/document.json",
    };
    for (const char* target : refused)
    {
        const Answer answer = Ask(m_Server.Port(), "GET", target);
        EXPECT_EQ(answer.status, 404) << target;
        EXPECT_EQ(answer.body.find("not for the panel"), std::string::npos) << target;
    }
}

TEST_F(PromoContentServerTest, OnlyThePanelsPlacementGetsTheDocument)
{
    const Answer panel = Ask(m_Server.Port(), "POST", "/ads/1.0/ad", "did=1&ctx=cross_promo&sw=960");
    EXPECT_EQ(panel.status, 200);
    EXPECT_EQ(panel.body, "{\"type\":\"ad\",\"adType\":\"banner\",\"contentType\":\"image\",\"content\":\"" +
                              m_Server.BaseUrl() + "/promo/document.json\"}");
    for (const char* form : {"ctx=level_end", "ctx=cross_promo_2", "did=1", "xctx=cross_promo"})
        EXPECT_EQ(Ask(m_Server.Port(), "POST", "/ads/1.0/ad", form).body, "{}") << form;
    EXPECT_EQ(Ask(m_Server.Port(), "POST", "/collector/1.0/events", "x=1").status, 404);
}

TEST(PromoContentServerStartTest, ATakenPortOrAMissingFolderIsRefusedWithTheReason)
{
    testsupport::TempDirectory folder;
    testsupport::ClosedLoopbackPort taken;
    ASSERT_TRUE(taken.held());
    std::string error;
    PromoContentServer onTaken(folder.Path());
    EXPECT_FALSE(onTaken.Start(taken.port(), error));
    EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(taken.port()));

    PromoContentServer missing(folder.File("none"));
    EXPECT_FALSE(missing.Start(0, error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

// The player on the cross-promotion demo with the switch, headless in fixed-delta mode.
class CrossPromoSwitchTest : public ::testing::Test
{
protected:
    static testsupport::ProgramRun Player(const std::vector<std::string>& switches, const std::string& folder)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        return testsupport::RunProgram(arguments, folder, {"XDG_DATA_HOME=" + folder + "/home", "HOME=" + folder + "/home"});
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(CrossPromoSwitchTest, BadUsesAreRefusedBeforeTheGameStarts)
{
    struct Case
    {
        std::vector<std::string> switches;
        const char* message;
    };
    const Case cases[] = {
        {{"--bundle", m_Folder.Path(), "--promo-server", "4000"}, "--promo-server needs a port and a folder"},
        {{"--bundle", m_Folder.Path(), "--promo-server", "0", m_Folder.Path()}, "--promo-server needs a port from 1 to 65535"},
        {{"--bundle", m_Folder.Path(), "--promo-server", "4000", m_Folder.Path(), "--cloud-server", "http://127.0.0.1:1"},
         "--promo-server and --cloud-server exclude each other"},
        {{"--bundle", m_Folder.Path(), "--promo-server", "4000", m_Folder.File("none")}, "is not a folder"},
    };
    for (const Case& c : cases)
    {
        const testsupport::ProgramRun run = Player(c.switches, m_Folder.Path());
        EXPECT_EQ(run.exitCode, 2) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

struct Colour
{
    int r, g, b;
    bool operator==(const Colour&) const = default;
};

Colour SpriteColour(const char* name)
{
    const promocontent::FlatSprite* sprite = promocontent::FindSprite(name);
    return sprite ? Colour{sprite->r, sprite->g, sprite->b} : Colour{-1, -1, -1};
}

Colour At(const testsupport::DecodedPNG& image, int x, int y)
{
    const std::vector<uint8_t> p = image.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

// Frames of the run: the debug button at once, the handle once the content is long loaded, the
// open panel (slid in over 0.5 s) in the screenshot, then a tile.
constexpr int kButtonFrame = 10;
constexpr int kHandleFrame = 240;
constexpr int kOpenFrame = 300;
constexpr int kTileFrame = 310;
constexpr int kFrames = 320;

TEST_F(CrossPromoSwitchTest, TheDemosPanelComesFromTheFolderOpensOnItsHandleAndATileAsksForItsStorePage)
{
    const std::string data = m_Folder.File("Demo") + "/Data";
    const testsupport::ProgramRun compiled = testsupport::RunProgram({SCENE_COMPILER_PROGRAM, CROSS_PROMO_DESCRIPTION, data},
                                                                     m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    int port = 0;
    {
        // A free port, left to the player.
        testsupport::ClosedLoopbackPort free;
        ASSERT_TRUE(free.held());
        port = free.port();
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/promo";
    std::string error;
    ASSERT_TRUE(promocontent::WritePromoContent(m_Folder.File("Promo"), base, error)) << error;

    const std::string shot = m_Folder.File("open.png");
    const testsupport::ProgramRun run = Player(
        {"--headless", "--frames", std::to_string(kFrames), "--bundle", m_Folder.File("Demo"), "--promo-server",
         std::to_string(port), m_Folder.File("Promo"), "-fixedDeltaTime", "0.02", "--tap", std::to_string(kButtonFrame),
         "75", "50", "--tap", std::to_string(kHandleFrame), "950", "250", "--screenshot", std::to_string(kOpenFrame), shot,
         "--tap", std::to_string(kTileFrame), "770", "273"},
        m_Folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;

    // Tile 0 of page 0: not installed, so its store page (the bundle names no store host; the
    // device reports system 9). Nothing else was opened.
    const std::string asked = "player: asked to open ";
    EXPECT_NE(run.output.find(asked + "itms-apps:///app/id100\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(asked), run.output.rfind(asked)) << run.output;

    // The open panel at (700, 220), 260 by 200 pixels: tiles of 100 by 80 at x 20 and 140, y 13
    // and 106 of it, the first page's four apps in rows, each its own drawing (its icon's colour
    // where the drawing puts it) with the install badge at its centre; the dots on its top edge
    // (the first lit), the handle hanging left of it.
    testsupport::DecodedPNG open;
    ASSERT_TRUE(testsupport::DecodePNGFile(shot, open, &error)) << error;
    ASSERT_EQ(open.width, 960);
    ASSERT_EQ(open.height, 640);
    EXPECT_EQ(At(open, 710, 400), SpriteColour("bg"));
    EXPECT_EQ(At(open, 950, 230), SpriteColour("bg"));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
        {
            const int tx = 720 + column * 120, ty = 233 + row * 93;
            const promocontent::AppTile& app = promocontent::AppTiles()[size_t(row * 2 + column)];
            EXPECT_EQ(At(open, tx + promocontent::kIconLeft + 3, ty + promocontent::kIconTop + 3), (Colour{app.r, app.g, app.b})) << app.title;
            EXPECT_EQ(At(open, tx + 50, ty + 40), SpriteColour("install")) << app.title;
        }
    EXPECT_EQ(At(open, 814, 221), SpriteColour("dotOn"));
    EXPECT_EQ(At(open, 830, 221), SpriteColour("dot"));
    EXPECT_EQ(At(open, 690, 270), SpriteColour("handle"));
}
}  // namespace promocontentservertests
