#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/UIKit/UserDefaults.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using uikit::UserDefaults;

class UserDefaultsTest : public ::testing::Test
{
protected:
    std::string Path() const { return m_Folder.File("Library/Preferences/defaults.json"); }
    bool Open(UserDefaults& defaults)
    {
        m_Error.clear();
        return defaults.Open(Path(), m_Error, &m_Warnings);
    }

    testsupport::TempDirectory m_Folder;
    std::string m_Error;
    std::vector<std::string> m_Warnings;
};

TEST_F(UserDefaultsTest, ValuesOfEveryKindSurviveAReopen)
{
    {
        UserDefaults defaults;
        ASSERT_TRUE(Open(defaults));
        defaults.Set("text", std::string("yes"));
        defaults.Set("whole", int64_t(-42));
        defaults.Set("fraction", 0.25);
        defaults.Set("flag", true);
        defaults.Set("languages", std::vector<std::string>{"pt-BR", "en"});
        ASSERT_TRUE(defaults.Synchronize());
    }
    UserDefaults reopened;
    ASSERT_TRUE(Open(reopened));
    EXPECT_EQ(std::get<std::string>(*reopened.Get("text")), "yes");
    EXPECT_EQ(std::get<int64_t>(*reopened.Get("whole")), -42);
    EXPECT_EQ(std::get<double>(*reopened.Get("fraction")), 0.25);
    EXPECT_EQ(std::get<bool>(*reopened.Get("flag")), true);
    EXPECT_EQ(std::get<std::vector<std::string>>(*reopened.Get("languages")),
              (std::vector<std::string>{"pt-BR", "en"}));
    EXPECT_FALSE(reopened.Get("missing").has_value());
}

TEST_F(UserDefaultsTest, ACorruptFileIsReportedAndReplacedByTheDefaults)
{
    for (const std::string& text : {std::string("{\"a\": 1"), std::string("[1, 2]"), std::string("\x01\xff garbage")})
    {
        std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
        ASSERT_TRUE(testsupport::WriteFileText(Path(), text));
        UserDefaults defaults;
        defaults.RegisterDefaults({{"a", int64_t(7)}});
        EXPECT_FALSE(Open(defaults)) << text;
        EXPECT_NE(m_Error.find("corrupt"), std::string::npos) << m_Error;
        EXPECT_EQ(std::get<int64_t>(*defaults.Get("a")), 7) << "the registered default answers";
        // The next write replaces the corrupt file even with nothing changed.
        ASSERT_TRUE(defaults.Synchronize());
        UserDefaults reread;
        EXPECT_TRUE(Open(reread)) << m_Error;
    }
}

TEST_F(UserDefaultsTest, TextsThatAreNotUTF8AreWrittenNotRefused)
{
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    defaults.Set("name", std::string("caf\xe9"));
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults reread;
    ASSERT_TRUE(Open(reread));
    EXPECT_EQ(std::get<std::string>(*reread.Get("name")), "caf\xef\xbf\xbd") << "a replacement character";
}

TEST_F(UserDefaultsTest, EntriesOfOtherKindsAreDroppedWithAWarning)
{
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    ASSERT_TRUE(testsupport::WriteFileText(Path(), R"({"ok": "x", "nested": {"a": 1}, "mixed": ["a", 2]})"));
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    EXPECT_TRUE(defaults.Get("ok").has_value());
    EXPECT_FALSE(defaults.Get("nested").has_value());
    EXPECT_FALSE(defaults.Get("mixed").has_value());
    EXPECT_EQ(m_Warnings.size(), 2u);
}

TEST_F(UserDefaultsTest, AWriteThatCannotLandKeepsTheChangePendingAndLeavesNoTemporaryFile)
{
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    // A folder where the file should be: the rename into place fails.
    const std::filesystem::path blocker(Path());
    std::filesystem::create_directories(blocker / "occupied");
    defaults.Set("level", int64_t(2));
    std::string error;
    EXPECT_FALSE(defaults.Synchronize(&error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_TRUE(defaults.HasUnsavedChanges());
    for (const auto& entry : std::filesystem::directory_iterator(blocker.parent_path()))
        EXPECT_EQ(entry.path().filename(), "defaults.json") << "no temporary file is left behind";

    std::filesystem::remove_all(blocker);
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults reread;
    ASSERT_TRUE(Open(reread));
    EXPECT_EQ(std::get<int64_t>(*reread.Get("level")), 2);
}

TEST(PreferredLanguages, FromTheLocaleEnvironment)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved != nullptr ? saved : "";
    struct Case
    {
        const char* locale;
        std::vector<std::string> languages;
    } cases[] = {{"pt_BR.UTF-8", {"pt-BR"}}, {"de_DE@euro", {"de-DE"}}, {"C", {}}, {"POSIX", {}}, {"nb", {"nb"}}};
    for (const Case& c : cases)
    {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(uikit::PreferredLanguagesFromEnvironment(), c.languages) << c.locale;
    }
    if (saved != nullptr)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
}  // namespace
