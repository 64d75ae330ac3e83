// The demo's words: every key that a text label of a demo scene shows, and every key the code shows
// through the demo's message pop-up, has its text in the texts document in both of the demo's
// languages, English and German.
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
                if (component.value("class", "") == "TextMesh")
                    keys.emplace(component["fields"].value("m_Text", ""), file + ": " + value.value("name", "?"));
        for (const auto& item : value.items())
            CollectKeys(item.value(), file, keys);
    }
    else if (value.is_array())
        for (const nlohmann::json& item : value)
            CollectKeys(item, file, keys);
}

// Key -> language -> text, one entry a line as the document writes them.
std::map<std::string, std::map<std::string, std::string>> ReadTexts(const std::filesystem::path& path)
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
