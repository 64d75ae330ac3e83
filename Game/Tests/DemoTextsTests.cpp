// The demo's words: every key that a text label or a credits section of a demo scene shows, and every
// key the code shows through the demo's message pop-up, has its text in the texts document in both of
// the demo's languages, English and German. Keys the code makes as it plays (an achievement's banner
// shows the achievement's id as its key) are caught as the game plays: a lookup that finds no text
// logs the key it shows instead, which no played run of the demo may print (see ExpectCleanOutput).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Game/MenusTwo/MainMenuScreen.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demotextstests
{
const std::filesystem::path kDemoFolder = std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path();

bool HasTextLabel(const nlohmann::json& gameObject)
{
    for (const nlohmann::json& component : gameObject.value("components", nlohmann::json::array()))
        if (component.contains("fields") && component["fields"].contains("m_Script") &&
            component["fields"]["m_Script"].value("ref", "") == "TextLabel.script")
            return true;
    return false;
}

// The authored texts (the keys) of the text meshes of every game object with a text label.
void CollectKeys(const nlohmann::json& value, const std::string& file, std::map<std::string, std::string>& keys)
{
    if (value.is_object())
    {
        if (value.contains("components") && HasTextLabel(value))
            for (const nlohmann::json& component : value["components"])
                // An empty text is a label whose words the game writes.
                if (component.value("class", "") == "TextMesh" && !component["fields"].value("m_Text", "").empty())
                    keys.emplace(component["fields"].value("m_Text", ""), file + ": " + value.value("name", "?"));
        // A credits section's title and lines are keys too.
        if (value.contains("fields") && value["fields"].is_object() && value["fields"].contains("m_Script") &&
            value["fields"]["m_Script"].is_object() && value["fields"]["m_Script"].value("ref", "") == "CreditsSection.script")
        {
            keys.emplace(value["fields"].value("title", ""), file + ": a credits title");
            for (const nlohmann::json& line : value["fields"].value("lines", nlohmann::json::array()))
                keys.emplace(line.get<std::string>(), file + ": a credits line");
        }
        for (const auto& item : value.items())
            CollectKeys(item.value(), file, keys);
    }
    else if (value.is_array())
        for (const nlohmann::json& item : value)
            CollectKeys(item, file, keys);
}

// Key -> language -> text, one entry a line as the document writes them; `repeated` gets each key
// that has a second entry.
std::map<std::string, std::map<std::string, std::string>> ReadTexts(const std::filesystem::path& path,
                                                                     std::set<std::string>* repeated = nullptr)
{
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::ifstream file(path);
    const std::regex entry("<Entry><Key>([^<]+)</Key>(.*)</Entry>"), language("<([a-z]{2})(?: [^>]*)?>([^<]*)</\\1>");
    for (std::string line; std::getline(file, line);)
    {
        std::smatch match;
        if (!std::regex_search(line, match, entry))
            continue;
        const std::string key = match[1], rest = match[2];
        if (repeated != nullptr && texts.count(key))
            repeated->insert(key);
        for (std::sregex_iterator it(rest.begin(), rest.end(), language), end; it != end; ++it)
            texts[key][(*it)[1]] = (*it)[2];
    }
    return texts;
}
}  // namespace demotextstests

using namespace demotextstests;

TEST(DemoTextsTest, EveryKeyOfTheScenesLabelsHasItsTextInBothLanguages)
{
    std::map<std::string, std::string> keys;
    for (const auto& entry : std::filesystem::directory_iterator(kDemoFolder))
        if (entry.path().extension() == ".json")
        {
            std::ifstream file(entry.path());
            CollectKeys(nlohmann::json::parse(file), entry.path().filename().string(), keys);
        }
    ASSERT_TRUE(keys.count("menu.play")) << "the main menu's Play is a label";
    // The keys the code hands the demo's message pop-up, whose message is a label.
    for (const char* key : Game::MainMenuScreen::kMessageTexts)
        keys.emplace(key, "the main menu's stored message");
    const auto texts = ReadTexts(kDemoFolder / "Texts.xml");
    ASSERT_TRUE(texts.count("menu.play")) << "the document reads";
    for (const auto& [key, where] : keys)
        for (const char* language : {"en", "de"})
        {
            const auto found = texts.find(key);
            const bool present = found != texts.end() && found->second.count(language) && !found->second.at(language).empty();
            EXPECT_TRUE(present) << where << " shows \"" << key << "\", which has no " << language << " text";
        }
}

// The game shows a key's first entry only, so a second one is words nobody sees.
TEST(DemoTextsTest, EachKeyHasOneEntry)
{
    std::set<std::string> repeated;
    const auto texts = ReadTexts(kDemoFolder / "Texts.xml", &repeated);
    ASSERT_TRUE(texts.count("menu.play")) << "the document reads";
    for (const std::string& key : repeated)
        ADD_FAILURE() << "\"" << key << "\" has more than one entry";
}

// The feeding game's first prize, played in both languages until the prize's achievement banner has
// slid in under the top edge: the banner's title, like every other text looked up on the way, has its text.
TEST(DemoTextsTest, ThePlayedFeedingGameAndItsPrizeBannerShowNoKeyRaw)
{
    const testsupport::ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    constexpr int kBannerShown = 400;
    testsupport::TempDirectory folder;
    for (int run : {0, 1})
    {
        const std::string language = run == 0 ? "C.UTF-8" : "de_DE.UTF-8";
        const std::string home = folder.File("home" + std::to_string(run));
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, folder, demobundles::Folder("game"), run, kBannerShown);
        const std::vector<std::string> written = demoframes::OnlyFrames({kBannerShown});
        arguments.insert(arguments.end(), written.begin(), written.end());
        // The drawer, its credits, a treat dragged from the tray above the character.
        for (const char* word : {"--tap", "80", "896", "48", "--tap", "130", "832", "416", "--drag", "150", "256", "576", "800", "256", "10"})
            arguments.emplace_back(word);
        const testsupport::ProgramRun played =
            testsupport::RunProgram(arguments, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=" + language});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        testsupport::DecodedPNG image;
        std::string error;
        ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, run, kBannerShown), image, &error)) << error;
        EXPECT_EQ(demoframes::At(image, 370, 94), (demoframes::Pixel{51, 204, 102})) << language << ": the banner's green board";
        EXPECT_EQ(played.output.find(demoframes::kRawTextNotice), std::string::npos) << language << ": " << played.output;
    }
}
