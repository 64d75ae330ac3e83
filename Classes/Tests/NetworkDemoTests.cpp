// The network demo end to end: Data/Demo/network.json compiled by the scene compiler, a server and
// a client, each a player process of its own on 127.0.0.1, headless with -fixedDeltaTime 0.02. The
// server simulates the red box and instantiates the blue one over the network when the client
// joins; once both rest, the client's last frame equals the server's byte for byte and the frame
// worked out by hand. The server lists itself with our master server (run here), and a query from
// this process, a third one, finds it.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/LightweightDatabaseClient.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Platform/Peer/TableRows.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "tools/PeerServices/MasterServer.h"

namespace networkdemotests
{
// The side camera: orthographic size 4 on 960 x 640 (80 pixels a unit), world (0, 2) at pixel
// (480, 320), x to the right, y up the screen.
constexpr double kPixelsPerUnit = 80;

struct Colour
{
    double r, g, b;
};
constexpr Colour kBackground{51, 115, 204};  // (0.2, 0.45, 0.8)
constexpr Colour kGround{51, 153, 51};       // (0.2, 0.6, 0.2)
constexpr Colour kServerBox{255, 0, 0};
constexpr Colour kSpawnedBox{0, 0, 255};

struct Rectangle
{
    double minX, minY, maxX, maxY;
    Colour colour;
};

// Both boxes rest on the floor (its top at y 0): the red one where the level puts it, the blue
// one where the spawner stands.
const Rectangle kScene[] = {
    {-2.5, 0, -1.5, 1, kServerBox},
    {1.5, 0, 2.5, 1, kSpawnedBox},
    {-5, -1, 5, 0, kGround},
};

Colour Expected(double x, double y)
{
    const double worldX = (x - 480) / kPixelsPerUnit, worldY = 2 - (y - 320) / kPixelsPerUnit;
    for (const Rectangle& r : kScene)
        if (worldX >= r.minX && worldX <= r.maxX && worldY >= r.minY && worldY <= r.maxY)
            return r.colour;
    return kBackground;
}

bool Near(const std::vector<uint8_t>& pixel, const Colour& c)
{
    return std::fabs(pixel[0] - c.r) <= 1 && std::fabs(pixel[1] - c.g) <= 1 && std::fabs(pixel[2] - c.b) <= 1 &&
           pixel[3] == 255;
}

// The colour at the pixel's centre, or what lies within one pixel of it (edges).
bool Matches(const std::vector<uint8_t>& pixel, int px, int row)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Near(pixel, Expected(px + 0.5 + dx, row + 0.5 + dy)))
                return true;
    return false;
}

// Empty for a file that cannot be read.
std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    testsupport::ReadFileBytes(path, bytes);
    return bytes;
}

std::string FrameName(const std::string& folder, long frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06ld.png", frame);
    return folder + name;
}

// The number of the last frame written whole: the one before the newest (which may still be
// being written), or the newest once the program ended.
long LastWholeFrame(const std::string& folder, bool ended)
{
    long frame = 0;
    while (std::filesystem::exists(FrameName(folder, frame + 1)))
        ++frame;
    return ended ? frame : frame - 1;
}

// A UDP port on 127.0.0.1 that was free a moment ago.
uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

// The table cell of the named column, or null.
const peer::TableCell* CellOf(const peer::Table& table, const peer::TableRow& row, const std::string& column)
{
    for (size_t i = 0; i < table.columns.size() && i < row.cells.size(); ++i)
        if (table.columns[i].name == column && row.cells[i].present)
            return &row.cells[i];
    return nullptr;
}

// Asks the master server for the game type's hosts over a peer of its own, as a game looking for
// servers does. Empty when no answer came in time.
class HostQuery
{
public:
    HostQuery(peerservices::MasterServer& master, const std::string& gameType)
        : m_Master(master), m_GameType(gameType)
    {
        m_Peer.AttachPlugin(&m_Client);
    }

    bool Run(peer::Table& table)
    {
        const peer::SystemAddress service("127.0.0.1", m_Master.GetPort());
        if (!m_Peer.Startup(1, 0, "127.0.0.1") || !m_Peer.Connect("127.0.0.1", service.port, "", 0))
            return false;
        bool asked = false;
        for (int round = 0; round < 500; ++round)
        {
            m_Master.Poll();
            while (peer::Packet* packet = m_Peer.Receive())
            {
                const uint8_t identifier = packet->length > 0 ? packet->data[0] : 0;
                if (identifier == peer::kIdConnectionRequestAccepted && !asked)
                    asked = m_Client.QueryTable(peer::ProtocolVersion{{2, 0, 0}}, m_GameType, "", service, false);
                bool answered = false;
                if (identifier == peer::kIdDatabaseQueryReply)
                {
                    peer::BitStream stream(packet->data, packet->length);
                    stream.IgnoreBits(8);
                    answered = peer::ReadTable(stream, table);
                }
                m_Peer.DeallocatePacket(packet);
                if (answered)
                    return true;
            }
            m_Peer.WaitForTraffic(10);
        }
        return false;
    }

private:
    peerservices::MasterServer& m_Master;
    std::string m_GameType;
    peer::Peer m_Peer;
    peer::LightweightDatabaseClient m_Client;
};

class NetworkDemoTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Master.Start(0, "127.0.0.1")); }
    void TearDown() override { m_Master.Stop(); }

    std::string Bundle() const { return m_Folder.File("Network"); }
    std::vector<std::string> Environment(const std::string& home) const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File(home + "/home"), "HOME=" + m_Folder.File(home)};
    }
    // A player of the bundle that writes every frame into <name>/frames, with its own switches.
    std::unique_ptr<testsupport::StartedProgram> StartPlayer(const std::string& name,
                                                             const std::vector<std::string>& switches)
    {
        std::filesystem::create_directories(m_Folder.File(name));
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--png", Frames(name), "--bundle",
                                              Bundle(),       "-fixedDeltaTime", "0.02"};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        return std::make_unique<testsupport::StartedProgram>(arguments, m_Folder.File(name), Environment(name));
    }
    std::string Frames(const std::string& name) const { return m_Folder.File(name + "/frames"); }

    // Serves the master server while waiting (bounded: about the seconds given).
    bool WaitFor(const std::function<bool()>& done, int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            m_Master.Poll();
            if (done())
                return true;
            m_Master.GetPeer().WaitForTraffic(20);
        }
        return false;
    }

    testsupport::TempDirectory m_Folder;
    peerservices::MasterServer m_Master;
};

// A client frame by which the red box rests only through the server's state: by its own fall from
// y 3 (steps of 0.02 s under 9.81) its bottom would still be 0.67 above the floor.
constexpr long kOwnFallFrame = 30;
// Frames both players must show the same picture for before it counts as rest.
constexpr long kRestFrames = 25;

TEST_F(NetworkDemoTest, TheClientShowsTheServersBoxesAtRestByteForByteAndAQueryListsTheServer)
{
    const testsupport::ProgramRun compiled = testsupport::RunProgram(
        {SCENE_COMPILER_PROGRAM, NETWORK_DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment("compiler"));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const uint16_t port = FreeLoopbackPort();
    ASSERT_NE(port, 0);

    const std::string master = "127.0.0.1:" + std::to_string(m_Master.GetPort());
    auto server = StartPlayer("server", {"--net-server", std::to_string(port), "--net-master", master});
    ASSERT_TRUE(server->Started());
    ASSERT_TRUE(WaitFor([&] { return server->Output().find("player: network server on port") != std::string::npos; },
                        120))
        << server->Output();
    // The listing is printed after the port line, by the same start but not in the same write.
    const std::string listing = "player: listing the game with the master server at " + master;
    EXPECT_TRUE(WaitFor([&] { return server->Output().find(listing) != std::string::npos; }, 30)) << server->Output();
    auto client = StartPlayer("client", {"--net-connect", "127.0.0.1:" + std::to_string(port)});
    ASSERT_TRUE(client->Started());

    // Rest: the last whole frames of both are the same bytes, and stay so for kRestFrames frames of each.
    std::string restingBytes;
    long serverSince = 0, clientSince = 0;
    const bool rested = WaitFor(
        [&] {
            const long s = LastWholeFrame(Frames("server"), false), c = LastWholeFrame(Frames("client"), false);
            if (s < 1 || c < 1)
                return false;
            const std::string bytes = ReadBytes(FrameName(Frames("client"), c));
            if (bytes.empty() || bytes != ReadBytes(FrameName(Frames("server"), s)))
            {
                restingBytes.clear();
                return false;
            }
            if (bytes != restingBytes)
            {
                restingBytes = bytes;
                serverSince = s;
                clientSince = c;
            }
            return s - serverSince >= kRestFrames && c - clientSince >= kRestFrames;
        },
        180);

    // The server's row, as a query of another process gets it.
    peer::Table hosts;
    HostQuery query(m_Master, "Network");
    const bool answered = query.Run(hosts);

    const testsupport::ProgramRun clientRun = client->Stop(SIGTERM);
    const testsupport::ProgramRun serverRun = server->Stop(SIGTERM);
    ASSERT_TRUE(rested) << "no rest seen\nserver:\n" << serverRun.output << "\nclient:\n" << clientRun.output;
    EXPECT_EQ(clientRun.exitCode, 0) << clientRun.output;
    EXPECT_EQ(serverRun.exitCode, 0) << serverRun.output;
    EXPECT_NE(clientRun.output.find("player: connecting to 127.0.0.1:" + std::to_string(port)), std::string::npos);
    EXPECT_NE(serverRun.output.find("Instantiated over the network for player 1"), std::string::npos)
        << serverRun.output;
    for (const std::string& output : {serverRun.output, clientRun.output})
        for (const char* unwanted : {"Failed", "failed", "refused", "malformed", "couldn't"})
            EXPECT_EQ(output.find(unwanted), std::string::npos) << unwanted << "\n" << output;

    // The last frames of both, written whole now.
    const long serverLast = LastWholeFrame(Frames("server"), true);
    const long clientLast = LastWholeFrame(Frames("client"), true);
    const std::string clientBytes = ReadBytes(FrameName(Frames("client"), clientLast));
    EXPECT_EQ(clientBytes, ReadBytes(FrameName(Frames("server"), serverLast)))
        << "client frame " << clientLast << " and server frame " << serverLast << " differ";
    testsupport::DecodedPNG last;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(Frames("client"), clientLast), last));
    ASSERT_EQ(last.width, 960);
    ASSERT_EQ(last.height, 640);
    int wrong = 0;
    std::ostringstream firstWrong;
    for (int row = 0; row < last.height; ++row)
        for (int px = 0; px < last.width; ++px)
        {
            const std::vector<uint8_t> pixel = last.Pixel(px, row);
            if (Matches(pixel, px, row))
                continue;
            if (wrong++ < 5)
                firstWrong << " (" << px << ", " << row << "): " << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                           << int(pixel[2]) << ";";
        }
    EXPECT_EQ(wrong, 0) << "pixels unlike the computed frame:" << firstWrong.str();
    // The boxes' middles, as a reader checks them: red at x -2, blue at x 2, both at y 0.5.
    EXPECT_TRUE(Near(last.Pixel(320, 440), kServerBox));
    EXPECT_TRUE(Near(last.Pixel(640, 440), kSpawnedBox));
    EXPECT_TRUE(Near(last.Pixel(480, 440), kBackground));

    // The client's first frame shows the red box where the level puts it (y 3); the server's state
    // brings it to rest sooner than its own fall would.
    testsupport::DecodedPNG first;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(Frames("client"), 1), first));
    EXPECT_TRUE(Near(first.Pixel(320, 240), kServerBox));
    EXPECT_FALSE(Near(first.Pixel(640, 440), kSpawnedBox)) << "the blue box comes over the network only";
    testsupport::DecodedPNG early;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(Frames("client"), std::min(kOwnFallFrame, clientLast)), early));
    EXPECT_TRUE(Near(early.Pixel(320, 476), kServerBox)) << "the red box rests by the server's state, not its own fall";

    // The query lists the server: its name, its port.
    ASSERT_TRUE(answered) << "no host list from the master server";
    ASSERT_EQ(hosts.rows.size(), 1u);
    const peer::TableCell* name = CellOf(hosts, hosts.rows[0], "Game name");
    const peer::TableCell* listedPort = CellOf(hosts, hosts.rows[0], "Port");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(listedPort, nullptr);
    EXPECT_EQ(name->text, "Network on port " + std::to_string(port));
    EXPECT_EQ(listedPort->number, port);
}

// The demo's scripted input (Data/Demo/network.args) plays the server's side to its end with a clean
// console, on a free port here in place of its own.
TEST_F(NetworkDemoTest, TheScriptedInputServesTheGameToItsEnd)
{
    const testsupport::ProgramRun compiled = testsupport::RunProgram(
        {SCENE_COMPILER_PROGRAM, NETWORK_DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment("compiler"));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const uint16_t port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    std::vector<std::string> input = testsupport::ReadSceneInput(NETWORK_DEMO_DESCRIPTION);
    const auto server = std::find(input.begin(), input.end(), "--net-server");
    ASSERT_TRUE(server != input.end() && server + 1 != input.end()) << "the input serves the game";
    *(server + 1) = std::to_string(port);
    std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--bundle", Bundle()};
    arguments.insert(arguments.end(), input.begin(), input.end());
    const testsupport::ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), Environment("input"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("player: network server on port " + std::to_string(port)), std::string::npos) << played.output;
    EXPECT_TRUE(testsupport::TroubleLines(played.output).empty()) << played.output;
}
}  // namespace networkdemotests
