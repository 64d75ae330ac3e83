// The link opener: the base address with URL-escaped device and build parameters, the page of each
// kind, and the analytics report, with the opened addresses recorded instead of opened.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/LinkOpener.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace linkopenertests
{
using Game::LinkOpener;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// The addresses that would have been opened, in order. It is a global because openUrl takes a
// plain function, and the fixture empties it for each test.
std::vector<std::string> g_Opened;
void RecordUrl(Ref<String> url) { g_Opened.push_back(url->ToUtf8()); }

// Builds an opener with a known version and channel, and records opened addresses and analytics
// events. The configuration is a shared object, so the destructor resets the fields and flags that
// the tests change.
class LinkOpenerTest : public ::testing::Test
{
protected:
    LinkOpenerTest()
    {
        gametest::StartGameScripts();
        g_Opened.clear();
        LinkOpener::openUrl = &RecordUrl;
        auto config = Game::GameConfig::Current();
        config->StringB = S("1.4.0");
        // The space and the ampersand make the channel a value that has to be escaped inside an
        // address.
        config->StringA = S("web & co");
        // Copies name and parameters into standard strings and a map, so the tests can compare
        // them without managed types.
        Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
            this, [this](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
                std::map<std::string, std::string> values;
                for (auto pair : *parameters)
                    values[pair.Key->ToUtf8()] = pair.Value->ToUtf8();
                m_Events.emplace_back(name->ToUtf8(), values);
            });
        m_Host = ZelvoEngine::GameObject::Create(S("Links"));
        m_Host->SetActive(false);
        m_Opener = m_Host->AddComponent<LinkOpener>();
        // Comes after the version and channel are set, because the base address carries both.
        m_Opener->BuildBases();
    }
    ~LinkOpenerTest() override
    {
        ZelvoEngine::Object::DestroyImmediate(m_Host.Get());
        LinkOpener::openUrl = &ZelvoEngine::Application::OpenURL;
        Game::AnalyticsReporter::sender = nullptr;
        auto config = Game::GameConfig::Current();
        config->StringB = nullptr;
        config->StringA = nullptr;
        config->AnalyticsEnabled = false;
        config->FlagB = false;
        config->FlagG = false;
    }
    std::string Base() const { return m_Opener->linkBase->ToUtf8(); }

    LogMessageCapture m_Log;
    Ref<ZelvoEngine::GameObject> m_Host;
    Ref<LinkOpener> m_Opener;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> m_Events;
};

TEST_F(LinkOpenerTest, TheBaseCarriesTheEscapedBuildParameters)
{
    const std::string base = Base();
    // rfind with position 0 can match only at the start, so this checks that the address begins
    // with the prefix.
    EXPECT_EQ(base.rfind(LinkOpener::kLinkPrefix, 0), 0u) << base;
    // The ampersand in the channel becomes %26; left as it is, it would end the parameter after
    // "web" and begin a new one.
    EXPECT_NE(base.find("&version=1.4.0&links=2&channel=web%20%26%20co&id="), std::string::npos) << base;
    EXPECT_NE(base.find("build=free"), std::string::npos) << base;
    const std::string report = m_Opener->GetReportBase()->ToUtf8();
    EXPECT_EQ(report.rfind(LinkOpener::kReportPrefix, 0), 0u) << report;
    EXPECT_NE(report.find("&w="), std::string::npos) << report;
    // The last character is two bytes in UTF-8, C3 and A9, and each byte is escaped separately.
    EXPECT_EQ(LinkOpener::UrlEscape("a/b?c=d#é"), "a%2Fb%3Fc%3Dd%23%C3%A9");
}

TEST_F(LinkOpenerTest, KindsWithoutAPageOpenTheBaseAndTheSeparator)
{
    // Numbers without a page, including a negative one, still open an address: the base with the
    // separator and nothing after it.
    for (int32_t kind : {14, 40, -1, 24})
    {
        g_Opened.clear();
        m_Opener->OpenLink(kind);
        EXPECT_EQ(g_Opened, std::vector<std::string>{Base() + LinkOpener::kPageSeparator}) << kind;
    }
    m_Opener->OpenLink(1);
    EXPECT_EQ(g_Opened.back(), Base() + LinkOpener::kPageSeparator + "support");
}

TEST_F(LinkOpenerTest, KindsSixteenAndTwentyThreeShareAPageUnlessTheChannelMatches)
{
    EXPECT_EQ(LinkOpener::PageSuffix(16)->ToUtf8(), LinkOpener::PageSuffix(23)->ToUtf8());
    auto config = Game::GameConfig::Current();
    // With this channel kind 16 gets a page of its own, apart from that of kind 23, and FlagB then
    // changes the page once more.
    config->StringA = S(LinkOpener::kStoreChannel);
    const std::string same = LinkOpener::PageSuffix(16)->ToUtf8();
    EXPECT_NE(same, LinkOpener::PageSuffix(23)->ToUtf8());
    config->FlagB = true;
    EXPECT_NE(LinkOpener::PageSuffix(16)->ToUtf8(), same) << "the flags differ";
}

TEST_F(LinkOpenerTest, AnalyticsHearsOfEveryLinkOnlyWhenEnabled)
{
    m_Opener->OpenLink(2);
    EXPECT_EQ(g_Opened.size(), 1u) << "the link opens with analytics off";
    EXPECT_TRUE(m_Events.empty());
    // The opener exists already, so the switch is evidently read when a link is opened and not
    // when the opener is built.
    Game::GameConfig::Current()->AnalyticsEnabled = true;
    m_Opener->OpenLink(2);
    ASSERT_EQ(m_Events.size(), 1u);
    EXPECT_EQ(m_Events[0].first, LinkOpener::kEventName);
    // Analytics gets the channel as configured; the escaping is for the address alone.
    EXPECT_EQ(m_Events[0].second.at(LinkOpener::kChannelKey), "web & co");
    // The reported page includes the separator, just as it stands in the opened address.
    EXPECT_EQ(m_Events[0].second.at(LinkOpener::kPageKey), std::string(LinkOpener::kPageSeparator) + "privacy");
}

}  // namespace linkopenertests
