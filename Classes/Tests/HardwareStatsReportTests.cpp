// The hardware report: its form text and escaping, and the one POST per
// installation against the loopback server, with every reason to send nothing.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/EngineEntryPoints.h"
#include "Classes/HardwareStatsReport.h"
#include "Classes/ShellScreen.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Platform/UIKit/Bundle.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/ProcessState/PreferenceStore.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/WebRequest/CurlWWW.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace hardwarereporttests
{
// A blank becomes a plus sign, so a real plus must become %2b to stay distinguishable. The hex
// digits are lowercase, and bytes outside printable ASCII are escaped one by one. The strings with
// control bytes are built with an explicit length, because a zero byte would otherwise end the
// text early.
TEST(FormEscape, EscapesTheReservedCharactersAndControlBytesAndKeepsTheRest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a+b"},
        {"&", "%26"},
        {"=", "%3d"},
        {"~", "~"},
        {"%", "%25"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {std::string("\x01\x1f\x7f\xff", 4), "%01%1f%7f%ff"},
        {std::string("\0", 1), "%00"},
        {"Az09-_.*()[]{}$,|^`", "Az09-_.*()[]{}$,|^`"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(FormEscape(text), escaped) << text;
}

// The driver text is removed together with the character before it. In the first case it starts at
// index 14 and the result keeps 13 characters, so the blank goes as well. A match at index 0 or 1
// leaves the version whole, as the cases starting with "Mesa" and "xMesa" show.
TEST(HardwareReport, TheDriverTextLeavesTheVersionOnlyFromPositionTwoOn)
{
    const struct
    {
        const char* version;
        const char* driver;
        const char* result;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6", "OpenGL ES 3.2"},
        {"Mesa 22.3.6 OpenGL ES", "Mesa 22.3.6", "Mesa 22.3.6 OpenGL ES"},
        {"xMesa", "Mesa", "xMesa"},
        {"OpenGL ES 2.0", "", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0", "other", "OpenGL ES 2.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveDriverText(c.version, c.driver), c.result) << c.version;
}

// Bit 31 is set in the fixed part, so the value is negative as a signed int and is sent with a
// minus sign. The two arguments add 0x01000000 and 0x02000000, which turns 0xC0 in the top byte
// into 0xC3.
TEST(HardwareReport, TheFlagsAreANegativeNumberWithTheRenderTextureBits)
{
    EXPECT_EQ(HardwareReportFlags(false, false), static_cast<int>(0xC00008C0u));
    EXPECT_LT(HardwareReportFlags(false, false), 0);
    EXPECT_EQ(HardwareReportFlags(true, true), static_cast<int>(0xC30008C0u));
}

// Computes the expected hash apart from the report's own code. The digest's 16 bytes become 32 hex
// characters.
std::string Md5Hex(const std::string& bytes)
{
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return BytesToHex(digest, length);
}

// Splits a form body into name and value pairs in the order sent, with the values left escaped.
// For "os=a&uuid=" the first field ends at 4 and the second runs from 5 to 10, giving "os" with
// "a" and "uuid" with an empty value. Start is then 11, past the size of 10, and the loop ends.
std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size())
    {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string field = body.substr(start, end - start);
        // Splitting at the first equals sign is enough, because one inside a value arrives as %3d.
        const size_t equals = field.find('=');
        fields.emplace_back(field.substr(0, equals), equals == std::string::npos ? "" : field.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

// The factory is a plain function, so what it sees is kept in a global, which the fixture sets
// back to false for each test.
bool g_StatsDoneWhenCreated = false;
WWW* RecordingFactory(const std::string& url, const uint8_t* postData, int postLength, const WWW::HeaderMap& headers,
                      bool cached, int cacheVersion, uint32_t expectedCrc)
{
    // Reads the mark at the moment the request is created, which shows the order of the two steps.
    // A real request is still returned, so the POST reaches the loopback server.
    g_StatsDoneWhenCreated = GetPreferenceBool("StatsDone", false);
    return new CurlWWW(url, postData, postLength, headers, cached, cacheVersion, expectedCrc);
}

class HardwareReportTest : public ::testing::Test
{
protected:
    // Puts a known value behind each report field that the tests compare. The bundle identifier
    // contains & and =, which would break the form if they went out unescaped, and 511.9 MB shows
    // that the fraction is cut off, not rounded.
    HardwareReportTest()
    {
        SetPreferenceStore(&m_Preferences);
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        m_Server.route("POST", "/stats", {testsupport::LoopbackReply::text(200, "ok")});
        uikit::Bundle::Main().SetInfoValue("Zelvo_HardwareStatsURL", m_Server.url("/stats"));
        uikit::Bundle::Main().SetInfoValue("Zelvo_HardwareStatsSalt", std::string(kSalt));
        m_Settings.Settings().iPhoneBundleIdentifier = "com.example.a&b=c";
        // The capabilities are one global object held by reference, so a copy is taken before the
        // changes and written back in the destructor.
        DeviceCaps& caps = GetDeviceCaps();
        m_SavedCaps = caps;
        caps.rendererString = "Soft Renderer";
        caps.vendorString = "Vendor~Co";
        caps.versionString = "OpenGL ES 3.2 Mesa 22.3";
        caps.driverVersionString = "Mesa 22.3";
        caps.videoMemoryMB = 511.9f;
        caps.renderTargetFormatSupported[kRTFormatDepth] = true;
        caps.renderTargetFormatSupported[kRTFormatShadowMap] = false;
        InitScreenManager();
        SetMainViewSurfaceSize(1136, 640, 3);
        SetPlatformWWWFactory(&RecordingFactory);
        g_StatsDoneWhenCreated = false;
    }
    // The request is released first, while the server, the preferences and the factory it was made
    // with are still in place. The server is a member and goes only after this body has run.
    ~HardwareReportTest() override
    {
        ReleaseStatsRequest(&m_Request);
        SetPlatformWWWFactory(nullptr);
        ReleaseScreenManager();
        ResetShellScreen();
        GetDeviceCaps() = m_SavedCaps;
        InitializeCommandLine(0, nullptr);
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        SetPreferenceStore(nullptr);
    }

    static constexpr const char* kSalt = "0123456789abcdefghijklmnopqr";
    InMemoryPreferenceStore m_Preferences;
    shellinputtest::PlayerSettingsScope m_Settings;
    testsupport::LoopbackServer m_Server;
    DeviceCaps m_SavedCaps;
    void* m_Request = nullptr;
};

// The order of the names is part of what is checked, and the later lines read values by position:
// index 4 is gfxversion, 9 the screen and 12 the hash.
TEST_F(HardwareReportTest, OnePostPerInstallationWithTheFieldsInOrder)
{
    HardwareStatsReport(&m_Request);
    ASSERT_NE(m_Request, nullptr);
    EXPECT_TRUE(g_StatsDoneWhenCreated) << "set before the request starts";
    // The POST runs on its own after HardwareStatsReport returns, so the test waits for it to
    // arrive before taking the first recorded request.
    ASSERT_TRUE(m_Server.waitForRequests(1, 10000));
    const testsupport::RecordedRequest request = m_Server.requests()[0];
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    const auto fields = FormFields(request.body);
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"os", "cpu", "gfxname", "gfxvendor", "gfxversion", "gfxdriver",
                                               "cpucount", "ram", "vram", "screen", "platform", "flags", "hash",
                                               "appId", "uuid", "model", "zelvo", "build"}));
    // Operating system, processor and identifier differ from machine to machine, so they are
    // gathered again here and not written out as constants.
    const HardwareReportInputs in = GatherHardwareReportInputs();
    EXPECT_EQ(fields[4].second, "OpenGL+ES+3.2") << "the blank and the driver text are gone";
    EXPECT_EQ(fields[3].second, "Vendor~Co");
    EXPECT_EQ(fields[8].second, "511");
    EXPECT_EQ(fields[9].second, "1136+x+640");
    EXPECT_EQ(fields[10].second, "8");
    // The fixture supports the depth format but not the shadow map format, so only 0x01000000 is
    // added and the top byte is 0xC1.
    EXPECT_EQ(fields[11].second, std::to_string(static_cast<int>(0xC10008C0u)));
    // The hash covers the salt and then the raw values, before any form escaping: "Soft Renderer"
    // keeps its blank. The version goes in with the driver text already removed.
    EXPECT_EQ(fields[12].second,
              Md5Hex(std::string(kSalt) + in.uuid + in.os + in.cpu + "Soft Renderer" + "Vendor~Co" + "OpenGL ES 3.2"));
    EXPECT_EQ(fields[13].second, "com.example.a%26b%3dc");
    EXPECT_EQ(fields[14].second, "") << "this machine gives no vendor identifier";
    EXPECT_EQ(fields[16].second, "4.6.9f1");

    // A separate pointer is used because m_Request still holds the first request. It stays null
    // since the first start has set the StatsDone mark.
    void* second = nullptr;
    HardwareStatsReport(&second);
    EXPECT_EQ(second, nullptr) << "a second start sends nothing";
    // Releasing also clears the caller's pointer, so the destructor's own call finds null and not
    // an object already gone.
    ReleaseStatsRequest(&m_Request);
    EXPECT_EQ(m_Request, nullptr);
}

// One obstacle at a time is put up and taken down again before the next, so each call has a single
// reason to send nothing. The same m_Request serves all of them, and it would stay set if any one
// had sent.
TEST_F(HardwareReportTest, NothingIsSentWhenTheRunOrTheSettingsSaySo)
{
    static const char* const batch[] = {"player", "-batchmode"};
    static const char* const automated[] = {"player", "-automated"};
    InitializeCommandLine(2, batch);
    HardwareStatsReport(&m_Request);
    InitializeCommandLine(2, automated);
    HardwareStatsReport(&m_Request);
    InitializeCommandLine(0, nullptr);
    m_Settings.Settings().enableHWStatistics = false;
    HardwareStatsReport(&m_Request);
    EXPECT_EQ(m_Request, nullptr);
    // A run that is held back doesn't use up the one report: the mark stays unset and a later
    // start can still send.
    EXPECT_FALSE(GetPreferenceBool("StatsDone", false));

    m_Settings.Settings().enableHWStatistics = true;
    // A text that the report itself wouldn't write. Finding it unchanged below shows that neither
    // the call without an endpoint nor the one without a salt touched the mark.
    SetPreferenceString("StatsDone", "maybe");
    uikit::Bundle::Main().SetInfoValue("Zelvo_HardwareStatsURL", std::string());
    HardwareStatsReport(&m_Request);
    EXPECT_EQ(m_Request, nullptr) << "without an endpoint";
    uikit::Bundle::Main().SetInfoValue("Zelvo_HardwareStatsURL", m_Server.url("/stats"));
    uikit::Bundle::Main().SetInfoValue("Zelvo_HardwareStatsSalt", std::string());
    HardwareStatsReport(&m_Request);
    EXPECT_EQ(m_Request, nullptr) << "without a salt";
    EXPECT_EQ(GetPreferenceString("StatsDone"), "maybe");

    // Any text but "yes" or "no" reads as not done.
    uikit::Bundle::Main().SetInfoValue("Zelvo_HardwareStatsSalt", std::string(kSalt));
    // With every obstacle gone the same call does send, which shows that the earlier silence came
    // from the conditions and not from the setup.
    HardwareStatsReport(&m_Request);
    EXPECT_NE(m_Request, nullptr);
    EXPECT_TRUE(m_Server.waitForRequests(1, 10000));
}
}  // namespace
