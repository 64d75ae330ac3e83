// The cross-promotion demo scene in the whole player on Mesa, against the cloud fake: the
// contraption level with the services bootstrap on a camera of its own (a view and projection far
// from the identity). Its debug button makes the panel, whose content comes as the "cross_promo"
// placement's creative from the fake's ads service, with one flat-colour atlas and one bitmap font
// served beside it. The handle appears; a drag of the handle opens the panel (the dim colour
// opaque at full travel), and the open frame is the image worked out by hand from the layout
// below; a quick swipe over the grid moves one page on (the same tiles' places, the other dot
// lit); a tap on a tile opens its store page through the shell's URL handler.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/Plugins/AppLinks.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/StaticMeshBatcher.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/SvcGlobals.h"
#include "TestSupport/RequireGL.h"
#include "tools/Writers/Promo/PromoContentWriters.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "Game/Utility/ServicesBootstrap.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/URLOpener.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/CloudFake/CloudFake.h"
#include "TestSupport/CloudFake/FakeAdsService.h"
#include "TestSupport/MesaPlayer/ImageCompare.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace crosspromodemoframetests
{
using mesaplayer::ExpectedPixel;

struct Colour
{
    uint8_t r, g, b;
};

// The atlas's sprites (the frames of the panel fixtures' atlas), each one flat colour.
struct Sprite
{
    int x, y, w, h;
    Colour colour;
};
const Sprite kBackground{0, 0, 260, 200, {40, 90, 160}};
const Sprite kHandle{260, 0, 20, 60, {230, 120, 30}};
const Sprite kIcon{300, 0, 100, 80, {30, 170, 60}};
const Sprite kGet{300, 80, 100, 80, {200, 200, 40}};
const Sprite kInstallBadge{400, 0, 10, 10, {220, 30, 30}};
const Sprite kUpdateBadge{410, 0, 10, 10, {250, 0, 250}};
const Sprite kCount{420, 0, 20, 20, {250, 250, 250}};
const Sprite kDot{440, 0, 8, 8, {120, 120, 120}};
const Sprite kActiveDot{450, 0, 8, 8, {0, 230, 230}};
const Sprite kOverlay{460, 0, 4, 4, {90, 40, 10}};
const Colour kGlyph{10, 10, 10};
const Colour kDim{20, 24, 32};

constexpr int kWidth = 960;
constexpr int kHeight = 640;

std::string AtlasPng()
{
    imagefiles::PNGFileDescription png;
    png.width = 512;
    png.height = 256;
    png.rows.assign(256, std::vector<uint8_t>(512 * 4, 0));
    for (const Sprite& s : {kBackground, kHandle, kIcon, kGet, kInstallBadge, kUpdateBadge, kCount, kDot, kActiveDot, kOverlay})
        for (int y = s.y; y < s.y + s.h; ++y)
            for (int x = s.x; x < s.x + s.w; ++x)
            {
                uint8_t* p = &png.rows[size_t(y)][size_t(x) * 4];
                p[0] = s.colour.r;
                p[1] = s.colour.g;
                p[2] = s.colour.b;
                p[3] = 255;
            }
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    return std::string(bytes.begin(), bytes.end());
}

std::string FontPng()
{
    imagefiles::PNGFileDescription png;
    png.width = 64;
    png.height = 16;
    png.rows.assign(16, std::vector<uint8_t>(64 * 4, 255));
    for (auto& row : png.rows)
        for (size_t x = 0; x < 64; ++x)
        {
            row[x * 4] = kGlyph.r;
            row[x * 4 + 1] = kGlyph.g;
            row[x * 4 + 2] = kGlyph.b;
        }
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    return std::string(bytes.begin(), bytes.end());
}

// Eight apps (two pages of two by two); the panel is 200 of the screen's 640 pixels high, so one
// layout unit is one pixel, and it sits at y = (640 - 200) / 2 = 220; the dim colour is opaque.
std::string Document(const testsupport::CloudFake& fake)
{
    std::string document = promowriters::PanelDocument(8, fake.url("/promo/atlas.json"), fake.url("/promo/atlas.png"),
                                                        fake.url("/promo/font.bin"), fake.url("/promo/font.png"));
    auto replace = [&document](const std::string& from, const std::string& to) {
        const size_t at = document.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            document.replace(at, from.size(), to);
    };
    replace("\"dimColour\": \"#00000080\"", "\"dimColour\": \"#141820FF\"");
    replace("\"heightFraction\": 0.3", "\"heightFraction\": 0.3125");
    return document;
}

// The description with its included files and text files named by absolute paths (the player
// compiles a copy in a folder of its own).
std::string DemoDescription()
{
    const std::string path = CROSS_PROMO_DESCRIPTION;
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (const std::string key : {"\"textFile\": \"", "\"jsonItems\": \"", "\"jsonFile\": \""})
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            if (text[at + key.size()] != '/')
                text.insert(at + key.size(), folder);
    return text;
}

// A screen rectangle, pixels from the top left, and its colour.
struct Box
{
    int x0, y0, x1, y1;
    Colour colour;
};

// The open panel by hand. The panel's origin is at (960 - 260, 220) = (700, 220). Grid: cells of
// 100 by 80 on the 260 by 200 background give gaps of (260 - 200) / 3 = 20 and (200 - 160) / 3 = 13,
// so the tiles of a page lie at x 20 and 140, y 13 and 106 of the panel; no app is installed, so
// each shows the get icon with the install badge (10 by 10) at its centre. Two dots 16 apart
// centred on the background, (260 - 32) / 2 = 114 from its left, on the panel's top edge; then the
// handle (hanging left), the overlay and the counter (20 by 20 around the panel's origin) with its
// one glyph "8" (6 by 8: x -3 to 3, y -4 to 4).
Colour OpenPanel(int x, int y, int activeDot)
{
    std::vector<Box> boxes;  // front first
    boxes.push_back({697, 216, 703, 224, kGlyph});
    boxes.push_back({690, 210, 710, 230, kCount.colour});
    boxes.push_back({698, 218, 702, 222, kOverlay.colour});
    boxes.push_back({680, 220, 700, 280, kHandle.colour});
    for (int dot = 0; dot < 2; ++dot)
        boxes.push_back({810 + 16 * dot, 216, 818 + 16 * dot, 224, dot == activeDot ? kActiveDot.colour : kDot.colour});
    for (int tx : {20, 140})
        for (int ty : {13, 106})
            boxes.push_back({700 + tx + 45, 220 + ty + 35, 700 + tx + 55, 220 + ty + 45, kInstallBadge.colour});
    for (int tx : {20, 140})
        for (int ty : {13, 106})
            boxes.push_back({700 + tx, 220 + ty, 700 + tx + 100, 220 + ty + 80, kGet.colour});
    boxes.push_back({700, 220, 960, 420, kBackground.colour});
    for (const Box& box : boxes)
        if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1)
            return box.colour;
    return kDim;
}

// The bootstrap's three debug buttons, drawn over everything at the top left.
bool UnderDebugButtons(int x, int y) { return x < 150 && y < 350; }

int WrongPixels(const mesaplayer::Frame& frame, int activeDot)
{
    return mesaplayer::CountWrongPixels(frame, [&](int x, int yFromBottom) {
        const int y = frame.height - 1 - yFromBottom;
        if (UnderDebugButtons(x, y))
        {
            const mesaplayer::Pixel seen = frame.At(x, y);
            return ExpectedPixel{seen.r, seen.g, seen.b};
        }
        // Sprite edges sample their atlas a hair off the texel centres.
        const Colour c = OpenPanel(x, y, activeDot);
        return ExpectedPixel{c.r, c.g, c.b, 3};
    });
}

void ForgetEarlierPlayers()
{
    Game::SpriteAtlas::instance = nullptr;
    Game::StaticMeshBatcher::instance = nullptr;
    Game::TimeScaleControl::instance = nullptr;
    Game::TimeScaleControl::paused = Game::TimeScaleControl::suspended = Game::TimeScaleControl::pausedBeforeSuspend = false;
    Game::ServicesBootstrap::clientStarted = false;
    Game::ServicesBootstrap::startedAds = nullptr;
    Game::OnlineServices::serviceManager = nullptr;
}

class CrossPromoDemoFrameTest : public ::testing::Test
{
protected:
    CrossPromoDemoFrameTest() : m_Fake(testsupport::LoopbackServer::Http) {}
    void SetUp() override
    {
        ForgetEarlierPlayers();
        uikit::URLOpener::ClearRecordedURLs();
        Game::SvcGlobals::SetServerAddress(managed::String::FromUtf8(m_Fake.serverUrl()));
        m_Fake.acceptClient(Game::OnlineServices::SelectConfigTextA()->ToUtf8(), Game::OnlineServices::SelectConfigTextB()->ToUtf8());
        auto binary = [](const std::string& body) {
            testsupport::LoopbackReply reply = testsupport::LoopbackReply::text(200, body);
            reply.contentType = "application/octet-stream";
            return std::vector<testsupport::LoopbackReply>{reply};
        };
        m_Fake.server().route("GET", "/promo/document.json", {testsupport::LoopbackReply::json(200, Document(m_Fake))});
        m_Fake.server().route("GET", "/promo/atlas.json", {testsupport::LoopbackReply::json(200, promowriters::PanelAtlas())});
        m_Fake.server().route("GET", "/promo/atlas.png", binary(AtlasPng()));
        m_Fake.server().route("GET", "/promo/font.bin", binary(promowriters::DigitFont().AsString()));
        m_Fake.server().route("GET", "/promo/font.png", binary(FontPng()));
        m_Ads.setAd(Game::CrossPromoPanel::kPlacement, R"({"type":"ad","adType":"banner","contentType":"image","content":")" +
                                                          m_Fake.url("/promo/document.json") + "\"}");
    }
    void TearDown() override
    {
        ForgetEarlierPlayers();
        Game::SvcGlobals::SetServerAddress(managed::String::Empty());
    }
    static managed::Ref<Game::CrossPromoPanel> Panel()
    {
        auto panels = ZelvoEngine::Object::FindObjectsOfType<Game::CrossPromoPanel>();
        return panels && panels->GetLength() == 1 ? (*panels)[0] : nullptr;
    }
    // Steps until the panel is in that state (bounded).
    static bool StepUntilState(mesaplayer::MesaPlayer& player, int32_t state, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (managed::Ref<Game::CrossPromoPanel> panel = Panel(); panel && panel->state == state)
                return true;
            player.Step();
        }
        return false;
    }
    // A finger from one point to another in equal steps, one a frame, then up.
    static void Drag(mesaplayer::MesaPlayer& player, double x0, double y0, double x1, double y1, int steps)
    {
        player.MouseDown(x0, y0);
        player.Step();
        for (int i = 1; i <= steps; ++i)
        {
            player.MouseMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
            player.Step();
        }
        player.MouseUp(x1, y1);
        player.Step();
    }

    testsupport::CloudFake m_Fake;
    testsupport::FakeAdsService m_Ads{m_Fake};
};

TEST_F(CrossPromoDemoFrameTest, TheDebugButtonsPanelOpensToTheHandWorkedFramePagesOnceAndOpensAStorePage)
{
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    mesaplayer::Options options;
    options.width = kWidth;
    options.height = kHeight;
    mesaplayer::MesaPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.Compile(DemoDescription(), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(5);
    EXPECT_FALSE(Panel()) << "no panel before the button";

    // The first debug button makes the panel; its content arrives through the client's ads.
    player.MouseDown(75, 50);
    player.Step();
    player.MouseUp(75, 50);
    player.Step();
    ASSERT_TRUE(Panel()) << "the button made the panel";
    ASSERT_TRUE(StepUntilState(player, 4, 600)) << "the content loaded and the handle appeared; state " << Panel()->state
                                                << ", error " << Panel()->error << ", failed " << Panel()->failed;
    EXPECT_EQ(m_Ads.adRequestsOf(Game::CrossPromoPanel::kPlacement).size(), 1u);

    // The handle (20 wide, hanging left of the closed panel at the right edge) dragged over the
    // background's width and beyond: open, the dim colour at full strength.
    Drag(player, 950, 250, 600, 250, 10);
    ASSERT_TRUE(StepUntilState(player, 6, 60));
    player.Step(5);
    EXPECT_EQ(WrongPixels(player.LastFrame(), 0), 0) << "pixels unlike the open panel worked out by hand";
    const mesaplayer::Frame open = player.LastFrame();

    // A quick swipe leftwards over the grid: page 1, whose tiles take the same places.
    Drag(player, 900, 300, 800, 300, 2);
    player.Step(3);
    EXPECT_NE(player.LastFrame().rgba, open.rgba) << "the grid moves";
    player.Step(120);
    EXPECT_EQ(Panel()->targetPage, 1);
    EXPECT_EQ(WrongPixels(player.LastFrame(), 1), 0) << "pixels unlike page 1 worked out by hand";
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty()) << "a swipe opens nothing";

    // A tap on page 1's first tile (app 4, not installed): its store page.
    player.MouseDown(770, 273);
    player.Step();
    player.MouseUp(770, 273);
    player.Step(2);
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(),
              std::vector<std::string>{AppStorePageURL("104", uikit::GetDeviceProfile().systemVersion)});
}
}  // namespace crosspromodemoframetests
