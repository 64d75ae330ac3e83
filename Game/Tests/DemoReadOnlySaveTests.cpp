// The player program on a save folder it cannot write (made read-only with chmod, the player run as
// an unprivileged user when the test runs as root, for whom file modes stop nothing): a save of the
// first two levels done, then level 1 built and played. Each of the game's own saves that fails (the
// achievement progress at start, the contraption and the progress on Play) is told once with its
// reason while the game plays on, and the files already saved stay as they were. With the folder
// writable again, the same play saves each of them, and the progress saved before is still there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoreadonlysavetests
{
namespace fs = std::filesystem;
using testsupport::ProgramRun;

// The user the player runs as when the test is root: file modes bind it.
constexpr uid_t kUnprivileged = 65534;
// A second start (no story strip): the menus to level 1, which shows from frame 136; the
// contraption's four parts dragged in, Play at frame 425, and the run going on a while.
constexpr int kLevelFrame = 136, kFrames = 520;

std::vector<std::string> LevelOneBuiltAndPlayed()
{
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "213", "160"};
    const int o = kLevelFrame - 1;
    input.insert(input.end(), {"--tap", std::to_string(o + 110), "480", "100"});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    input.insert(input.end(), {"--tap", std::to_string(o + 290), "896", "461", "--tap", std::to_string(o + 310), "64", "461", "--tap",
                               std::to_string(o + 315), "192", "461"});
    return input;
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> FilesIn(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
        {
            std::string bytes;
            testsupport::ReadFileBytes(entry.path().string(), bytes);
            files[fs::relative(entry.path(), folder).string()] = bytes;
        }
    return files;
}

// The folder and everything in it writable by its owner or by nobody.
void SetWritable(const std::string& folder, bool writable)
{
    const auto mode = [writable](bool directory) { return fs::perms(directory ? 0555 : 0444) | (writable ? fs::perms::owner_write : fs::perms::none); };
    std::vector<fs::path> paths = {folder};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        paths.push_back(entry.path());
    for (const fs::path& path : paths)
        fs::permissions(path, mode(fs::is_directory(path)));
}

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class DemoReadOnlySaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        m_Home = m_Folder.File("home");
        ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(m_Home));
        m_Documents = m_Home + "/zelvo/Documents";
        // The player, run as another user, reaches its home through the test's folder.
        fs::permissions(m_Folder.Path(), fs::perms(0755));
        if (::geteuid() != 0)
            return;
        ASSERT_EQ(::chown(m_Home.c_str(), kUnprivileged, kUnprivileged), 0);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Home))
        {
            ASSERT_EQ(::chown(entry.path().c_str(), kUnprivileged, kUnprivileged), 0) << entry.path();
        }
    }

    ProgramRun Play(int run)
    {
        std::vector<std::string> arguments;
        if (::geteuid() == 0)
            arguments = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kUnprivileged), "--regid=" + std::to_string(kUnprivileged), "--clear-groups"};
        for (const std::string& argument : std::vector<std::string>{PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kFrames), "--bundle",
                                                                    demobundles::Folder("game"), "-fixedDeltaTime", "0.02"})
            arguments.push_back(argument);
        const std::vector<std::string> input = LevelOneBuiltAndPlayed();
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string output = m_Folder.File("output" + std::to_string(run));
        fs::create_directories(output);
        return testsupport::RunProgram(arguments, output, {"XDG_DATA_HOME=" + m_Home, "HOME=" + m_Home, "LC_ALL=C.UTF-8"});
    }

    testsupport::TempDirectory m_Folder;
    std::string m_Home;
    std::string m_Documents;
};

TEST_F(DemoReadOnlySaveTest, EachFailedSaveIsToldOnceTheGamePlaysOnAndSavesOnceTheFolderIsWritableAgain)
{
    const std::map<std::string, std::string> saved = FilesIn(m_Documents);
    ASSERT_EQ(saved.count("progress.dat"), 1u);
    SetWritable(m_Documents, false);
    const ProgramRun readOnly = Play(0);
    SetWritable(m_Documents, true);
    ASSERT_EQ(readOnly.exitCode, 0) << readOnly.output;
    // Each with its reason: the file it could not write.
    for (const auto& [notice, reason] : std::vector<std::pair<std::string, std::string>>{
             {"Cannot save the achievement progress: ", "achievements.dat.lock"},
             {"Cannot save the contraption: ", "/contraptions"},
             {"Cannot save the save file progress.dat: ", "progress.dat.lock"}})
    {
        EXPECT_EQ(Count(readOnly.output, notice), 1u) << notice << "\n" << readOnly.output;
        const size_t at = readOnly.output.find(notice);
        EXPECT_NE(readOnly.output.substr(at, readOnly.output.find('\n', at) - at).find(reason), std::string::npos) << notice;
    }
    // Nothing else went wrong: no exception reached the engine.
    std::vector<std::string> trouble = testsupport::TroubleLines(readOnly.output);
    std::erase_if(trouble, [](const std::string& line) { return line.find("Cannot save ") != std::string::npos; });
    EXPECT_TRUE(trouble.empty()) << trouble.size() << " lines of trouble, the first: " << (trouble.empty() ? "" : trouble.front());
    EXPECT_EQ(FilesIn(m_Documents), saved) << "what was saved stays as it was";

    const ProgramRun writable = Play(1);
    ASSERT_EQ(writable.exitCode, 0) << writable.output;
    EXPECT_EQ(writable.output.find("Cannot save"), std::string::npos) << writable.output;
    demoframes::ExpectCleanOutput(writable.output);
    const std::map<std::string, std::string> after = FilesIn(m_Documents);
    EXPECT_NE(after.at("progress.dat"), saved.at("progress.dat")) << "the progress was saved";
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const auto& file) { return file.first.rfind("contraptions/", 0) == 0; }))
        << "the contraption was saved";
    Game::AchievementProgress progress;
    std::string error;
    EXPECT_TRUE(demosaves::StoredAchievement(m_Home, "pilot_unheld_level", progress, error)) << error;
    EXPECT_TRUE(demosaves::StoredLevelsDone(m_Home, {"Demo1", "Demo2"})) << "the progress saved before is kept";
}
}  // namespace demoreadonlysavetests
