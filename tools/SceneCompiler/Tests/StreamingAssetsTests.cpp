#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/SceneCompiler/StreamingAssets.h"
#include "tools/SceneCompiler/Tests/SceneCompilerTestSupport.h"

namespace streamingassetstests_detail
{
// Stands in for the game's writer: what matters here is that the compiler hands it the text and
// stores what it returns.
std::vector<uint8_t> SealForTest(const std::string& text)
{
    const std::string sealed = "sealed[" + text + "]";
    return std::vector<uint8_t>(sealed.begin(), sealed.end());
}

std::string Described(const std::string& files) { return R"({"mainData": {}, "streamingAssets": )" + files + "}"; }

class StreamingAssetsTest : public ::testing::Test
{
protected:
    StreamingAssetsTest()
    {
        scenecompilertest::StartSceneClasses();
        SetProtectedTextWriter(&SealForTest);
    }
    ~StreamingAssetsTest() override { SetProtectedTextWriter(nullptr); }

    // ASSERT_TRUE here leaves only this helper: after a failed compile the calling test carries
    // on, and its later checks may fail too.
    void Compile(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(CompileScene(text, "scene.json", m_Data, error)) << error;
    }
    std::string Read(const std::string& name)
    {
        std::string bytes;
        EXPECT_TRUE(testsupport::ReadFileBytes(m_Data + "/" + name, bytes)) << name;
        return bytes;
    }

    testsupport::TempDirectory m_Directory;
    // Declared after m_Directory because its initialiser uses it, and members are initialised in
    // declaration order. The folder itself is not created here, which lets a test check that a
    // refused compile leaves none behind.
    std::string m_Data = m_Directory.File("Data");
};
}  // namespace streamingassetstests_detail

using namespace streamingassetstests_detail;

TEST_F(StreamingAssetsTest, FilesLandInTheRawFolderAndARecompileKeepsTheFilesBesideThem)
{
    Compile(Described(R"({"Content/values.json": {"protectedText": "{\"a\": {}}"}, "notes.txt": {"text": "plain"}})"));
    // The JSON escapes are decoded before the writer sees the text, so the sealed file holds plain
    // quotes.
    EXPECT_EQ(Read("Raw/Content/values.json"), "sealed[{\"a\": {}}]");
    EXPECT_EQ(Read("Raw/notes.txt"), "plain");
    EXPECT_FALSE(Read("mainData").empty());

    // Files put beside them later, in the folders the compile writes into and in others.
    ASSERT_TRUE(std::filesystem::create_directories(m_Data + "/Raw/Bundles"));
    ASSERT_TRUE(testsupport::WriteFileText(m_Data + "/Raw/Bundles/level.bundle", "bundle"));
    ASSERT_TRUE(testsupport::WriteFileText(m_Data + "/Raw/Content/other.json", "other"));
    // This description leaves out notes.txt and changes values.json, so one compile shows both a
    // file being replaced and an old one being kept.
    Compile(Described(R"({"Content/values.json": {"protectedText": "new"}})"));
    EXPECT_EQ(Read("Raw/Content/values.json"), "sealed[new]");
    EXPECT_EQ(Read("Raw/Content/other.json"), "other");
    EXPECT_EQ(Read("Raw/Bundles/level.bundle"), "bundle");
    EXPECT_EQ(Read("Raw/notes.txt"), "plain") << "a file the compile no longer makes is kept";

    // A compiled file never replaces a folder, however deep; the folder stays as it was.
    ASSERT_TRUE(std::filesystem::remove(m_Data + "/Raw/Content/values.json"));
    // The file has to be removed first, as a folder cannot be created under a name a file holds.
    // The inner folder makes values.json a folder with contents, whose survival is checked below.
    ASSERT_TRUE(std::filesystem::create_directories(m_Data + "/Raw/Content/values.json/inside"));
    std::string error;
    EXPECT_FALSE(CompileScene(Described(R"({"Content/values.json": {"protectedText": "x"}})"), "scene.json", m_Data, error));
    EXPECT_EQ(error, m_Data + "/Raw/Content/values.json could not be written: a folder has its name");
    EXPECT_TRUE(std::filesystem::is_directory(m_Data + "/Raw/Content/values.json/inside"));
    EXPECT_EQ(Read("Raw/Content/other.json"), "other");
}

TEST_F(StreamingAssetsTest, PathsOutsideTheFolderAndBadFilesAreRefusedAndNothingIsWritten)
{
    // A bare string is a file's bytes in hexadecimal. "00" is valid content, so the path rows can
    // fail only for their paths, while "0g" fails for its content.
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "scene.json:1: \"streamingAssets\" must be an object of files by path"},
        {R"({"/tmp/escape": "00"})", "streaming asset \"/tmp/escape\": expected a path inside the folder"},
        {R"({"../escape": "00"})", "streaming asset \"../escape\": expected a path inside the folder"},
        {R"({"Content/../../escape": "00"})", "streaming asset \"Content/../../escape\": expected a path inside"},
        {R"({"Content/./x": "00"})", "expected a path inside the folder"},
        {R"({"Content//x": "00"})", "expected a path inside the folder"},
        {R"({"Content/": "00"})", "expected a path inside the folder"},
        {R"({"": "00"})", "expected a path inside the folder"},
        {R"({"x": "0g"})", "streaming asset \"x\": '0g' is not a hexadecimal byte"},
        {R"({"x": {"protectedText": 3}})", "streaming asset \"x\": expected {\"protectedText\": text}"},
        {R"({"x": {"protectedText": "a", "more": 1}})", "streaming asset \"x\": expected {\"protectedText\": text}"},
    };
    for (const auto& [files, expected] : cases)
    {
        std::string error;
        EXPECT_FALSE(CompileScene(Described(files), "scene.json", m_Data, error)) << files;
        // A search rather than an exact match, since several rows give only part of the message.
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error << "\nwanted: " << expected;
    }
    // Comes after the loop because the protectedText rows above need a writer in place to reach
    // the errors they expect.
    SetProtectedTextWriter(nullptr);
    std::string error;
    EXPECT_FALSE(CompileScene(Described(R"({"x": {"protectedText": "a"}})"), "scene.json", m_Data, error));
    EXPECT_NE(error.find("streaming asset \"x\": this program has no writer of protected content files"), std::string::npos)
        << error;
    // One check at the end covers every refusal above: a single compile that wrote anything would
    // have created the data folder. The next line looks for a file that climbed out beside it.
    EXPECT_FALSE(std::filesystem::exists(m_Data));
    EXPECT_FALSE(std::filesystem::exists(m_Directory.File("escape")));
}
