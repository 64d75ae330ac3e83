// The player program on a save folder it cannot write (made read-only with chmod, the player run as
// an unprivileged user when the test runs as root, for whom file modes stop nothing): a save of the
// first two levels done, then level 1 built and played. Each of the game's own saves that fails (the
// achievement progress at start, the contraption and the progress on Play) is told once with its
// reason while the game plays on, and the files already saved stay as they were. With the folder
// writable again, the same play saves each of them, and the progress saved before is still there.
// A save folder that cannot even be made at start stays the saves' place: made writable during the
// run, everything saved meanwhile (the contraption too) is written by the end. And under a file size
// limit the recording that outgrows it stops as on a full disk while the game plays on.
#include <gtest/gtest.h>

#include <signal.h>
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
#include "Game/Contraption/PartKind.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"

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
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "280", "160"};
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

// The demo's scripted path without its step and frame count: a fresh save's first start, its story,
// level 1 built and played (Play at frame 453) to its results (frame 1122).
std::vector<std::string> ScriptedPathInput()
{
    return demoframes::InputOf(testsupport::ReadPlayerArguments(std::string(SOURCE_ROOT) + "/Data/Demo/scripted-path.args"));
}

// The line of the output that begins with the text; empty when none does.
std::string LineWith(const std::string& output, const std::string& start)
{
    const size_t at = output.find(start);
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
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
        m_Documents = m_Home + "/zelvo/Documents";
        // The player, run as another user, reaches its home through the test's folder.
        fs::permissions(m_Folder.Path(), fs::perms(0755));
    }

    // The home and everything in it the player's, as a user's home is.
    void GiveHomeToPlayer()
    {
        if (::geteuid() != 0)
            return;
        ASSERT_EQ(::chown(m_Home.c_str(), kUnprivileged, kUnprivileged), 0);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Home))
        {
            ASSERT_EQ(::chown(entry.path().c_str(), kUnprivileged, kUnprivileged), 0) << entry.path();
        }
    }

    // The player's arguments, as the unprivileged user when the test is root.
    std::vector<std::string> PlayerArguments(int frames, const std::vector<std::string>& input) const
    {
        std::vector<std::string> arguments;
        if (::geteuid() == 0)
            arguments = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kUnprivileged), "--regid=" + std::to_string(kUnprivileged), "--clear-groups"};
        for (const std::string& argument : std::vector<std::string>{PLAYER_PROGRAM, "--headless", "--frames", std::to_string(frames), "--bundle",
                                                                    demobundles::Folder("game"), "-fixedDeltaTime", "0.02"})
            arguments.push_back(argument);
        arguments.insert(arguments.end(), input.begin(), input.end());
        return arguments;
    }

    std::vector<std::string> Environment() const { return {"XDG_DATA_HOME=" + m_Home, "HOME=" + m_Home, "LC_ALL=C.UTF-8"}; }

    std::string OutputFolder(int run)
    {
        const std::string output = m_Folder.File("output" + std::to_string(run));
        fs::create_directories(output);
        return output;
    }

    ProgramRun Play(int run) { return testsupport::RunProgram(PlayerArguments(kFrames, LevelOneBuiltAndPlayed()), OutputFolder(run), Environment()); }

    testsupport::TempDirectory m_Folder;
    std::string m_Home;
    std::string m_Documents;
};

TEST_F(DemoReadOnlySaveTest, EachFailedSaveIsToldOnceTheGamePlaysOnAndSavesOnceTheFolderIsWritableAgain)
{
    ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(m_Home));
    ASSERT_NO_FATAL_FAILURE(GiveHomeToPlayer());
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
// The home the player's user may not write: the save folder cannot be made at start. A fresh save's
// first start, its story told and level 1 built and played; the home made the player's once the
// contraption's save has failed, and the player asked to quit. Each save told its failure once,
// naming the folder it could not make, and the quit's saves write every one of them, the
// contraption held since Play too.
TEST_F(DemoReadOnlySaveTest, ASaveFolderThatCannotBeMadeAtStartIsMadeLaterAndKeepsEverythingSavedMeanwhile)
{
    fs::create_directories(m_Home);
    // Root's, which the player's user may not write; or, run by that user, its own made read-only.
    if (::geteuid() != 0)
        fs::permissions(m_Home, fs::perms(0555));
    testsupport::StartedProgram player(PlayerArguments(1000000, ScriptedPathInput()), OutputFolder(0), Environment());
    ASSERT_TRUE(player.Started());
    const std::string contraptionNotice = "Cannot save the contraption: ";
    ASSERT_TRUE(testsupport::WaitFor([&]() { return player.Output().find(contraptionNotice) != std::string::npos; }, 300.0))
        << player.Output();
    EXPECT_FALSE(fs::exists(m_Home + "/zelvo")) << "nothing could be made";
    if (::geteuid() != 0)
        fs::permissions(m_Home, fs::perms(0755));
    ASSERT_NO_FATAL_FAILURE(GiveHomeToPlayer());
    ProgramRun run;
    ASSERT_TRUE(player.StopWithin(SIGTERM, 60000, run)) << "SIGTERM ended the player";
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const std::string& what : {std::string("the achievement progress"), std::string("the save file settings.xml"),
                                    std::string("the save file progress.dat"), std::string("the contraption")})
    {
        const std::string notice = "Cannot save " + what + ": ";
        EXPECT_EQ(Count(run.output, notice), 1u) << notice << "\n" << run.output;
        EXPECT_NE(LineWith(run.output, notice).find("'" + m_Documents), std::string::npos) << "the full path: " << LineWith(run.output, notice);
        EXPECT_EQ(Count(run.output, "Saved " + what + " again."), 1u) << what;
    }
    std::vector<std::string> trouble = testsupport::TroubleLines(run.output);
    std::erase_if(trouble, [](const std::string& line) { return line.find("Cannot save ") != std::string::npos; });
    EXPECT_TRUE(trouble.empty()) << trouble.size() << " lines of trouble, the first: " << (trouble.empty() ? "" : trouble.front());

    // What the run saved while it could not: the story told, the achievement table, the settings and
    // the contraption of level 1 (a frame, the engine and two wheels).
    managed::Ref<Game::SaveFileStore> progress = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(m_Documents + "/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    progress->Load();
    EXPECT_TRUE(progress->GetBool(managed::String::FromUtf8("demo_story_offered"), false));
    Game::AchievementProgress achievement;
    std::string error;
    EXPECT_TRUE(demosaves::StoredAchievement(m_Home, "pilot_unheld_level", achievement, error)) << error;
    EXPECT_TRUE(fs::is_regular_file(m_Documents + "/settings.xml"));
    std::vector<std::string> contraptions;
    if (fs::is_directory(m_Documents + "/contraptions"))
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Documents + "/contraptions"))
            contraptions.push_back(entry.path().string());
    ASSERT_EQ(contraptions.size(), 1u);
    std::string bytes;
    ASSERT_TRUE(testsupport::ReadFileBytes(contraptions[0], bytes));
    // The level's core, and what the scripted path dragged in: a frame, the engine and two wheels.
    const managed::Ref<Game::ContraptionDataset> saved = Game::DocumentStore::ReadSavedContraption(bytes);
    std::vector<std::vector<int32_t>> units;
    for (int32_t i = 0; i < saved->unitList->get_Count(); ++i)
        units.push_back({(*saved->unitList)[i]->x, (*saved->unitList)[i]->y, (*saved->unitList)[i]->partType});
    std::sort(units.begin(), units.end());
    using Kind = Game::PartKind;
    EXPECT_EQ(units, (std::vector<std::vector<int32_t>>{{-1, 0, int32_t(Kind::MotorWheel)},
                                                         {-1, 1, int32_t(Kind::Engine)},
                                                         {0, 1, int32_t(Kind::Core)},
                                                         {1, 0, int32_t(Kind::MotorWheel)},
                                                         {1, 1, int32_t(Kind::WoodFrame)}}));
}

// Files may not grow past 1 MiB: level 1 played on a fresh save and recorded from its building.
// The recording outgrows the limit and stops as on a full disk, told once, and its temporary file
// goes; the game plays on to the level's results, and saves them.
TEST_F(DemoReadOnlySaveTest, UnderAFileSizeLimitTheRecordingStopsAsOnAFullDiskAndTheGamePlaysOn)
{
    constexpr int kRecordTapFrame = 330, kResultsFrame = 1122;
    fs::create_directories(m_Home);
    ASSERT_NO_FATAL_FAILURE(GiveHomeToPlayer());
    std::vector<std::string> arguments = {"/usr/bin/prlimit", "--fsize=1048576"};
    std::vector<std::string> input = ScriptedPathInput();
    input.insert(input.end(), {"--tap", std::to_string(kRecordTapFrame), "728", "32"});
    for (const std::string& argument : PlayerArguments(kResultsFrame + 60, input))
        arguments.push_back(argument);
    const ProgramRun run = testsupport::RunProgram(arguments, OutputFolder(0), Environment());
    ASSERT_EQ(run.exitCode, 0) << "not killed by the limit\n" << run.output;
    EXPECT_EQ(Count(run.output, "recording stopped: the recording cannot be written: "), 1u) << run.output;
    EXPECT_NE(LineWith(run.output, "Gameplay recorder: recording stopped: the recording cannot be written").find("File too large"),
              std::string::npos)
        << run.output;
    std::vector<std::string> temporaries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Home))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos)
            temporaries.push_back(entry.path().string());
    EXPECT_TRUE(temporaries.empty()) << testing::PrintToString(temporaries);
    EXPECT_TRUE(demosaves::StoredLevelsDone(m_Home, {"Demo1"})) << "the game played on to the results and saved them";
}
}  // namespace demoreadonlysavetests
