// The player program end to end: the demo description compiled by the scene
// compiler, the player run headless for 60 frames, and a presented frame's
// pixels (read back through OpenGL ES and written as PNG) checked.

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/EngineEntryPoints.h"
#include "Classes/FrameDigestWriter.h"
#include "Platform/Audio/AudioKitTypes.h"
#include "Platform/Audio/WavWriter.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "TestSupport/FrameDigests.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/VirtualDisplay/VirtualDisplay.h"
#include "TestSupport/WaitFor.h"

namespace
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

bool ReadPng(const std::string& path, Image& image)
{
    png_image reader = {};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return false;
    reader.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.rgba.resize(PNG_IMAGE_SIZE(reader));
    const bool read = png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr) != 0;
    png_image_free(&reader);
    return read;
}

// A correct game starts and runs with nothing on its console that reads as trouble: no line naming an
// error, a failure, a crash or something not found, and no empty line but those the engine's report
// of unloaded unused assets puts before and after itself (the level's scenery batcher releases them).
void ExpectCleanConsole(const std::string& output)
{
    std::istringstream stream(output);
    std::vector<std::string> all;
    for (std::string line; std::getline(stream, line);)
        all.push_back(line);
    const auto blank = [](const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; };
    for (size_t i = 0; i < all.size(); ++i)
    {
        const std::string& line = all[i];
        const bool beforeReport = i + 1 < all.size() && all[i + 1].rfind("Unloading ", 0) == 0 &&
                                  all[i + 1].find(" unused Assets to reduce memory usage.") != std::string::npos;
        const bool afterReport = i > 0 && all[i - 1].rfind("Total: ", 0) == 0;
        EXPECT_FALSE(blank(line) && !beforeReport && !afterReport) << "an empty line in:\n" << output;
        std::string lower = line;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : {"error", "couldn't", "unable to find", "failed", "crash"})
            EXPECT_EQ(lower.find(word), std::string::npos) << "\"" << word << "\" in: " << line;
    }
}

class PlayerProgramTest : public ::testing::Test
{
protected:
    std::string Bundle() const { return m_Folder.File("Demo"); }
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path()};
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(PlayerProgramTest, SixtyHeadlessFramesOfTheDemoShowItsMeshesAndSpriteOnBothDevices)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    // The demo allows every interface: OpenGL ES 3.0 by default, 2.0 with the switch.
    const struct
    {
        const char* folder;
        bool gles2;
        const char* device;
    } runs[] = {{"frames3", false, "Creating OpenGL ES 3.0 graphics device"},
                {"frames2", true, "Creating OpenGLES2.0 graphics device"}};
    Image last[2];
    for (int r = 0; r < 2; ++r)
    {
        const std::string frames = m_Folder.File(runs[r].folder);
        // The demo's scripted input (Data/Demo/demo.args): 60 frames in fixed steps.
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--png", frames, "--bundle", Bundle()};
        const std::vector<std::string> input = testsupport::ReadSceneInput(DEMO_DESCRIPTION);
        ASSERT_FALSE(input.empty()) << "the demo's scripted input";
        arguments.insert(arguments.end(), input.begin(), input.end());
        if (runs[r].gles2)
            arguments.insert(arguments.begin() + 1, "--gles2");
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_NE(played.output.find(runs[r].device), std::string::npos) << played.output;
        EXPECT_NE(played.output.find("-> applicationWillTerminate()"), std::string::npos) << "the clean-up ran";
        ExpectCleanConsole(played.output);

        EXPECT_TRUE(std::filesystem::exists(frames + "/frame-000060.png"));
        EXPECT_FALSE(std::filesystem::exists(frames + "/frame-000061.png")) << "it stops after 60 frames";
        Image& image = last[r];
        ASSERT_TRUE(ReadPng(frames + "/frame-000060.png", image));
        EXPECT_EQ(image.width, 960);
        EXPECT_EQ(image.height, 640);
        // The demo seen by its orthographic camera (size 5 on 960 x 640: 64 pixels a unit, the origin
        // at pixel (480, 320), y down): flat colours over the background (0.2, 0.45, 0.8), the yellow cube
        // in front of the red one by depth, the half-transparent white pane blended over what is behind,
        // and the sprite badge, a unit square at (0, 3) over pixels 448..512 across and 96..160 down: its
        // 2 x 2 texture drawn point-filtered, magenta and white in the lower row, cyan and black above.
        const struct
        {
            int x, y;
            int r, g, b;
            const char* what;
        } expected[] = {
            {100, 100, 51, 115, 204, "background"},     {900, 100, 51, 115, 204, "background"},
            {480, 320, 51, 115, 204, "background"},     {10, 600, 51, 153, 51, "ground"},
            {950, 630, 51, 153, 51, "ground"},          {240, 270, 255, 0, 0, "red cube"},
            {340, 370, 255, 255, 0, "yellow over red"}, {400, 430, 255, 255, 0, "yellow cube"},
            {720, 200, 0, 0, 255, "blue cube"},         {560, 370, 153, 185, 229, "pane over background"},
            {640, 290, 128, 128, 255, "pane over blue"}, {464, 144, 255, 0, 255, "badge lower left"},
            {496, 144, 255, 255, 255, "badge lower right"}, {464, 112, 0, 255, 255, "badge upper left"},
            {496, 112, 0, 0, 0, "badge upper right"},     {440, 128, 51, 115, 204, "left of the badge"},
            {520, 128, 51, 115, 204, "right of the badge"}, {480, 88, 51, 115, 204, "above the badge"},
            {480, 168, 51, 115, 204, "below the badge"},
        };
        for (const auto& at : expected)
        {
            const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(at.y) * image.width + at.x) * 4;
            EXPECT_NEAR(pixel[0], at.r, 1) << at.what;
            EXPECT_NEAR(pixel[1], at.g, 1) << at.what;
            EXPECT_NEAR(pixel[2], at.b, 1) << at.what;
            EXPECT_EQ(pixel[3], 255) << at.what;
        }
        // Every pixel of the badge shows its texel: no filtering across texels, no flip.
        int wrongBadge = 0;
        for (int y = 96; y < 160; ++y)
            for (int x = 448; x < 512; ++x)
            {
                const bool upper = y < 128, right = x >= 480;
                const int r = upper ? 0 : 255, g = upper != right ? 255 : 0, b = upper && right ? 0 : 255;
                const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
                wrongBadge += pixel[0] != r || pixel[1] != g || pixel[2] != b ? 1 : 0;
            }
        EXPECT_EQ(wrongBadge, 0) << "badge pixels unlike its texels";
        // The label "Demo level" in the default font, anchored upper left at (48, 32) from the top: white
        // glyph pixels inside its line, the background just outside it.
        int white = 0;
        for (int y = 32; y < 52; ++y)
            for (int x = 48; x < 160; ++x)
            {
                const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
                white += pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255 ? 1 : 0;
            }
        EXPECT_GT(white, 20) << "the label's glyphs";
        for (const int x : {40, 200})
        {
            const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(40) * image.width + x) * 4;
            EXPECT_EQ(pixel[0], 51) << "beside the label at x " << x;
            EXPECT_EQ(pixel[2], 204) << "beside the label at x " << x;
        }
    }
    EXPECT_TRUE(last[0].rgba == last[1].rgba) << "the same last frame on both devices";
}

// How a Metal frame differs from the OpenGL ES 3.0 frame of the same moment: pixels further than one
// step from it, and those that differ but match a neighbour of it (an edge the rasterizer put one
// pixel over: the two devices run their rows the other way).
struct FrameDifference
{
    int unlike = 0;
    int edges = 0;
};

FrameDifference CompareFrames(const Image& metal, const Image& gles)
{
    auto near = [](const uint8_t* a, const uint8_t* b) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a[c]) - int(b[c])) > 1)
                return false;
        return true;
    };
    FrameDifference difference;
    if (metal.width != gles.width || metal.height != gles.height)
    {
        difference.unlike = metal.width * metal.height;
        return difference;
    }
    for (int y = 0; y < metal.height; ++y)
        for (int x = 0; x < metal.width; ++x)
        {
            const uint8_t* pixel = metal.rgba.data() + (static_cast<size_t>(y) * metal.width + x) * 4;
            if (near(pixel, gles.rgba.data() + (static_cast<size_t>(y) * gles.width + x) * 4))
                continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < gles.width && ny < gles.height)
                        neighbour = neighbour ||
                                    near(pixel, gles.rgba.data() + (static_cast<size_t>(ny) * gles.width + nx) * 4);
                }
            ++(neighbour ? difference.edges : difference.unlike);
        }
    return difference;
}

std::string FrameName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    return name;
}

TEST_F(PlayerProgramTest, TheDemoThroughMetalEqualsTheImageByHandAndTheOpenGLES30Frame)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    Image last[2];
    for (int r = 0; r < 2; ++r)
    {
        const std::string frames = m_Folder.File(r == 0 ? "gles3" : "metal");
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", "60", "--png", frames,
                                              "--bundle", Bundle(), "-fixedDeltaTime", "0.02"};
        if (r == 1)
            arguments.insert(arguments.begin() + 1, "--metal");
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        if (r == 1)
        {
            EXPECT_NE(played.output.find("Initializing Metal device caps"), std::string::npos) << played.output;
            EXPECT_EQ(played.output.find("Metal: "), std::string::npos) << "nothing refused: " << played.output;
        }
        ASSERT_TRUE(ReadPng(frames + "/frame-000060.png", last[r]));
    }
    const Image& metal = last[1];
    ASSERT_EQ(metal.width, 960);
    ASSERT_EQ(metal.height, 640);
    // The meshes, the sprite badge's texels and the label as the OpenGL ES test above has them by hand.
    const struct
    {
        int x, y;
        int r, g, b;
        const char* what;
    } expected[] = {
        {100, 100, 51, 115, 204, "background"},     {480, 320, 51, 115, 204, "background"},
        {10, 600, 51, 153, 51, "ground"},           {240, 270, 255, 0, 0, "red cube"},
        {340, 370, 255, 255, 0, "yellow over red"}, {400, 430, 255, 255, 0, "yellow cube"},
        {720, 200, 0, 0, 255, "blue cube"},         {560, 370, 153, 185, 229, "pane over background"},
        {640, 290, 128, 128, 255, "pane over blue"}, {464, 144, 255, 0, 255, "badge lower left"},
        {496, 144, 255, 255, 255, "badge lower right"}, {464, 112, 0, 255, 255, "badge upper left"},
        {496, 112, 0, 0, 0, "badge upper right"},
    };
    for (const auto& at : expected)
    {
        const uint8_t* pixel = metal.rgba.data() + (static_cast<size_t>(at.y) * metal.width + at.x) * 4;
        // Flat colours exactly; the blended pane within one step of the value by hand.
        const int tolerance = std::string(at.what).find("pane") == 0 ? 1 : 0;
        EXPECT_NEAR(pixel[0], at.r, tolerance) << at.what;
        EXPECT_NEAR(pixel[1], at.g, tolerance) << at.what;
        EXPECT_NEAR(pixel[2], at.b, tolerance) << at.what;
        EXPECT_EQ(pixel[3], 255) << at.what;
    }
    const FrameDifference difference = CompareFrames(metal, last[0]);
    EXPECT_EQ(difference.unlike, 0) << difference.edges << " edge pixels differ too";
    EXPECT_LT(difference.edges, 200) << "only edges may move";
}

// An orthographic camera 10 units deep with linear fog from 0 to 1 in clip depth, and two red quads
// in front of the blue fog colour, a quarter and three quarters of the way in: their pixels hold
// three quarters and a quarter of the red, the rest fog.
TEST_F(PlayerProgramTest, AFoggedSceneThroughMetalShowsTheFogColourWhereTheDepthPutsIt)
{
    const std::string shader = std::filesystem::path(DEMO_DESCRIPTION).parent_path().string() + "/FlatColor.shader";
    const std::string description = m_Folder.File("fog.json");
    std::ofstream(description) << R"({"mainData": {"name": "Fog", "objects": [
        {"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"}, {"class": "QualitySettings"},
        {"class": "GraphicsSettings"}, {"class": "TagManager"}, {"class": "DelayedCallManager"},
        {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}},
        {"class": "RenderSettings", "fields": {"m_Fog": true, "m_FogColor": [0, 0, 1, 1], "m_FogMode": 1,
                                               "m_LinearFogStart": 0, "m_LinearFogEnd": 1}},
        {"class": "Shader", "id": "flat", "fields": {"m_Name": "Demo/Flat Color", "m_Script": {"textFile": ")" +
                                    shader + R"("}}},
        {"class": "Material", "id": "red", "fields": {"m_Name": "Red", "m_Shader": {"ref": "flat"},
            "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": [1, 0, 0, 1]}]}}},
        {"class": "Mesh", "id": "quad", "fields": {"m_Name": "Quad", "m_SubMeshes": [{"firstByte": 0, "indexCount": 6,
            "topology": 0, "firstVertex": 0, "vertexCount": 4, "localAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}],
            "m_IndexBuffer": {"uint16": [0, 1, 2, 0, 2, 3]}, "m_VertexData": {"m_CurrentChannels": 1, "m_VertexCount": 4,
            "m_DataSize": {"float32": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0]}},
            "m_LocalAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}}],
      "gameObjects": [
        {"name": "Camera", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
          {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 1, 0, 1], "orthographic": true,
                                         "orthographic size": 5, "near clip plane": 0, "far clip plane": 10}}]},
        {"name": "Near", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [-2, 0, -7.5], "m_LocalScale": [2, 2, 1]}},
          {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "red"}]}}]},
        {"name": "Far", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [2, 0, -2.5], "m_LocalScale": [2, 2, 1]}},
          {"class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "red"}]}}]}]}})";
    const std::string bundle = m_Folder.File("Fog");
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, description, bundle + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames");
    const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--metal", "--headless", "--frames", "1", "--png", frames,
                                          "--bundle", bundle, "-fixedDeltaTime", "0.02"},
                                         m_Folder.Path(), Environment());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("Metal: "), std::string::npos) << played.output;
    Image image;
    ASSERT_TRUE(ReadPng(frames + "/frame-000001.png", image));
    auto at = [&](int x, int y) {
        const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    // 64 pixels a unit about (480, 320): the near quad over x 288 to 416, the far one over 544 to 672.
    auto expectNear = [](const std::vector<int>& seen, const std::vector<int>& wanted, const char* what) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[size_t(c)], wanted[size_t(c)], 1) << what << " channel " << c;
    };
    expectNear(at(352, 320), {191, 0, 64}, "a quarter in: three quarters red");
    expectNear(at(608, 320), {64, 0, 191}, "three quarters in: a quarter red");
    expectNear(at(100, 100), {0, 255, 0}, "the clear takes no fog");
}

// Beside it --png-frames has --png write only the frames it names.
TEST_F(PlayerProgramTest, AScreenshotOfAPresentedFrameIsThatFrameAndOnlyTheNamedFramesAreWritten)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    const std::string frames = m_Folder.File("frames");
    const std::string shot = m_Folder.File("shot.png");
    const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "4", "--png", frames, "--png-frames", "2-3",
                                          "--screenshot", "2", shot, "--bundle", Bundle(), "-fixedDeltaTime", "0.02"},
                                         m_Folder.Path(), Environment());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("screen shot"), std::string::npos) << played.output;
    for (const auto& [name, written] : {std::pair{"/frame-000001.png", false}, {"/frame-000002.png", true}, {"/frame-000003.png", true},
                                        {"/frame-000004.png", false}})
        EXPECT_EQ(std::filesystem::exists(frames + name), written) << name;

    Image screenshot, frame;
    ASSERT_TRUE(ReadPng(shot, screenshot)) << played.output;
    ASSERT_TRUE(ReadPng(frames + "/frame-000002.png", frame));
    ASSERT_EQ(screenshot.width, frame.width);
    ASSERT_EQ(screenshot.height, frame.height);
    EXPECT_EQ(screenshot.rgba, frame.rgba);
    // The demo camera's background colour, not an empty buffer.
    EXPECT_NEAR(screenshot.rgba[0], 51, 1);
    EXPECT_NEAR(screenshot.rgba[2], 204, 1);
}

// --frame-digests writes a line per presented frame whose digest is that of the frame --png writes,
// read back from its file; a digest file that cannot be made ends the start with 2.
TEST_F(PlayerProgramTest, FrameDigestsAreThoseOfTheWrittenFramesAndAnUnwritableFileEndsTheStart)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames"), digests = m_Folder.File("digests");
    const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "3", "--png", frames, "--png-frames", "1,3",
                                          "--frame-digests", digests, "--bundle", Bundle(), "-fixedDeltaTime", "0.02"},
                                         m_Folder.Path(), Environment());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(testsupport::ReadFrameDigests(digests, lines, &error)) << error;
    ASSERT_EQ(lines.size(), 3u) << "a line for every frame, written or not";
    for (const int frame : {1, 3})
    {
        Image image;
        ASSERT_TRUE(ReadPng(frames + FrameName(frame), image)) << frame;
        EXPECT_EQ(std::to_string(frame) + " " + lines[static_cast<size_t>(frame) - 1],
                  FrameDigestLine(static_cast<uint64_t>(frame), image.width, image.height,
                                  DigestOfFrame(image.rgba.data(), image.width, image.height, false)));
    }

    const ProgramRun refused = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "1", "--frame-digests",
                                           m_Folder.File("missing/digests"), "--bundle", Bundle()},
                                          m_Folder.Path(), Environment());
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("cannot write " + m_Folder.File("missing/digests")), std::string::npos) << refused.output;
}

// A frame that cannot be written (a folder stands where its file would go) is named and ends the
// run with 1; the frames beside it are written.
TEST_F(PlayerProgramTest, AFrameThatCannotBeWrittenEndsTheRunWithOne)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames");
    std::filesystem::create_directories(frames + "/frame-000002.png/taken");
    const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "3", "--png", frames, "--bundle", Bundle(),
                                          "-fixedDeltaTime", "0.02"},
                                         m_Folder.Path(), Environment());
    EXPECT_EQ(played.exitCode, 1) << played.output;
    EXPECT_NE(played.output.find("cannot write " + frames + "/frame-000002.png"), std::string::npos) << played.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(frames + "/frame-000001.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(frames + "/frame-000003.png"));
}

TEST_F(PlayerProgramTest, ThreadedFramesAndScreenshotsEqualTheDirectDevicesByteForByte)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    const int kFrames = 30;
    for (const char* device : {"es3", "es2", "metal"})
    {
        const std::string deviceName = device;
        std::vector<std::string> folders;
        for (const bool threaded : {false, true})
        {
            const std::string name = deviceName + (threaded ? "-threaded" : "-direct");
            folders.push_back(m_Folder.File(name));
            std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kFrames),
                                                  "--frame-digests", folders.back(), "--tap", "10", "480", "320",
                                                  "--screenshot", "20", m_Folder.File(name + ".png"),
                                                  "--bundle", Bundle(), "-fixedDeltaTime", "0.02"};
            if (deviceName != "es3")
                arguments.insert(arguments.begin() + 1, deviceName == "es2" ? "--gles2" : "--metal");
            if (threaded)
                arguments.insert(arguments.begin() + 1, "--threaded");
            const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
            ASSERT_EQ(played.exitCode, 0) << played.output;
            EXPECT_EQ(played.output.find("creating device client; threaded=1") != std::string::npos, threaded)
                << played.output;
        }
        // Each frame by its digest ("<width>x<height> <digest>").
        std::vector<std::string> direct, threaded;
        ASSERT_TRUE(testsupport::ReadFrameDigests(folders[0], direct));
        ASSERT_TRUE(testsupport::ReadFrameDigests(folders[1], threaded));
        for (int frame = 1; frame <= kFrames; ++frame)
        {
            const size_t index = static_cast<size_t>(frame) - 1;
            ASSERT_LT(index, direct.size()) << frame;
            ASSERT_LT(index, threaded.size()) << frame;
            ASSERT_EQ(direct[index].substr(0, direct[index].find(' ')), threaded[index].substr(0, threaded[index].find(' ')))
                << "the size of frame " << frame;
            EXPECT_TRUE(direct[index] == threaded[index]) << deviceName << " frame " << frame;
        }
        Image directShot, threadedShot;
        ASSERT_TRUE(ReadPng(folders[0] + ".png", directShot));
        ASSERT_TRUE(ReadPng(folders[1] + ".png", threadedShot));
        EXPECT_TRUE(directShot.rgba == threadedShot.rgba) << deviceName;
    }
}

TEST_F(PlayerProgramTest, TheDemosSparksRepeatByteForByteAndStayInsideTheirBounds)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // The first run writes its frames, read below, and their digests; the second only the digests.
    const std::string runs[2] = {m_Folder.File("first"), m_Folder.File("second")};
    const std::string digests[2] = {m_Folder.File("first.digests"), m_Folder.File("second.digests")};
    for (int run = 0; run < 2; ++run)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "-fixedDeltaTime", "0.02", "--frames", "120",
                                              "--frame-digests", digests[run], "--bundle", Bundle()};
        if (run == 0)
            arguments.insert(arguments.end(), {"--png", runs[run]});
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
    }
    std::vector<std::string> first, second;
    ASSERT_TRUE(testsupport::ReadFrameDigests(digests[0], first));
    ASSERT_TRUE(testsupport::ReadFrameDigests(digests[1], second));

    // The sparks rise from world (5.5, -2.7) within 25 degrees of up, from a disc of radius 0.1, at
    // 2.5 units a second for at most a second, 0.2 units across: x within 5.5 +- (0.1 + 2.5 sin 25
    // + 0.1) and y from -2.8 to -0.1. At 64 pixels a unit about (480, 320), y down, with a few
    // pixels to spare: x 747 to 916 and y 322 to 503.
    auto insideBounds = [](int x, int y) { return x >= 747 && x < 917 && y >= 322 && y < 504; };
    int sparksInLastFrame = 0;
    for (int i = 1; i <= 120; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%06d.png", i);
        const size_t index = static_cast<size_t>(i) - 1;
        ASSERT_LT(index, first.size()) << name;
        ASSERT_LT(index, second.size()) << name;
        ASSERT_TRUE(first[index] == second[index]) << name << " differs between the runs";
        Image image;
        ASSERT_TRUE(ReadPng(runs[0] + name, image)) << name;
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
                // The sparks' flat orange (1, 0.5, 0), a colour nothing else in the demo has.
                if (pixel[0] == 255 && std::abs(pixel[1] - 128) <= 1 && pixel[2] == 0)
                    ++(insideBounds(x, y) ? inside : outside);
            }
        EXPECT_EQ(outside, 0) << name;
        sparksInLastFrame = inside;
    }
    // About thirty live sparks of some 160 pixels each, overlapping near the source.
    EXPECT_GT(sparksInLastFrame, 1000);
}

TEST_F(PlayerProgramTest, HelpListsTheSwitchesAndBadSwitchesAreRefused)
{
    const ProgramRun help = RunProgram({PLAYER_PROGRAM, "--help"}, m_Folder.Path(), Environment());
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text : {"--bundle", "--headless", "--gles2", "--metal", "--threaded", "--verbose", "--frames", "--png",
                             "--screenshot", "--tap", "--drag", "-fixedDeltaTime"})
        EXPECT_NE(help.output.find(text), std::string::npos) << text;
    const ProgramRun bad = RunProgram({PLAYER_PROGRAM, "--frames", "none", "--bundle", Bundle()}, m_Folder.Path(), Environment());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--frames needs a whole number"), std::string::npos) << bad.output;
}

// The switch names of a help text: the first word of each line indented by two spaces and a dash.
std::set<std::string> HelpSwitches(const std::string& help)
{
    std::set<std::string> switches;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  -", 0) == 0)
            switches.insert(line.substr(2, line.find(' ', 2) - 2));
    return switches;
}

// The switch names of the README's switch table: the first word of each row's first cell.
std::set<std::string> ReadmeSwitches(const std::string& readme)
{
    std::set<std::string> switches;
    const size_t section = readme.find("\n## Switches\n");
    if (section == std::string::npos)
        return switches;
    std::istringstream lines(readme.substr(section + 1, readme.find("\n## ", section + 1) - section));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("| `-", 0) == 0)
            switches.insert(line.substr(3, line.find_first_of(" `", 3) - 3));
    return switches;
}

TEST_F(PlayerProgramTest, RunShAndThePlayerPrintTheSwitchesOfTheReadmesTable)
{
    const std::filesystem::path repository = std::filesystem::path(DEMO_DESCRIPTION).parent_path().parent_path().parent_path();
    const ProgramRun player = RunProgram({PLAYER_PROGRAM, "--help"}, m_Folder.Path(), Environment());
    ASSERT_EQ(player.exitCode, 0) << player.output;
    // The script answers at once: it neither installs nor configures a build first.
    const ProgramRun script = RunProgram({"/bin/bash", (repository / "scripts/run.sh").string(), "--help"}, m_Folder.Path(),
                                         {"BUILD_DIR=" + m_Folder.File("build")});
    ASSERT_EQ(script.exitCode, 0) << script.output;
    EXPECT_FALSE(std::filesystem::exists(m_Folder.File("build")));
    std::ifstream readmeFile(repository / "README.md");
    const std::string readme((std::istreambuf_iterator<char>(readmeFile)), std::istreambuf_iterator<char>());

    std::set<std::string> scriptSwitches = HelpSwitches(script.output);
    EXPECT_EQ(ReadmeSwitches(readme), scriptSwitches);
    EXPECT_TRUE(scriptSwitches.count("--tap") && scriptSwitches.count("-fixedDeltaTime")) << script.output;
    // The script's own switch beside the player's, which the script prints as the player does.
    EXPECT_EQ(scriptSwitches.erase("--cloud"), 1u);
    EXPECT_EQ(HelpSwitches(player.output), scriptSwitches);
}

TEST_F(PlayerProgramTest, AMissingDataFolderEndsTheStartWithOne)
{
    const ProgramRun run = RunProgram({PLAYER_PROGRAM, "--headless", "--bundle", m_Folder.File("nothing")}, m_Folder.Path(),
                               Environment());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("   engine intialization failed"), std::string::npos) << run.output;
}

// The contraption level's first presented frame against its golden frame (a PNG of the tests' data):
// the intro holds the game camera at the goal, the drawn sky and far hills behind the ground, the
// hill, the bushes, the goal's star, marker, flag and banner and the creature beside it, the
// interface's top row (without a cloud service no sign-in or leaderboard button) and the part tray,
// all under the level's fade from black. Pixels off by more than the rasteriser's step in a channel; -1 when either image
// does not read. With DEMO_WRITE_GOLDENS set, a golden frame that does not exist yet is copied from
// the frame first.
int OffGolden(const std::string& framePath)
{
    const std::string golden =
        (std::filesystem::path(LEVEL_DESCRIPTION).parent_path() / "../../Game/Tests/Data/Golden/contraption-first-frame.png").lexically_normal().string();
    if (std::getenv("DEMO_WRITE_GOLDENS") != nullptr && !std::filesystem::exists(golden))
        std::filesystem::copy_file(framePath, golden);
    Image frame, expected;
    if (!ReadPng(framePath, frame) || !ReadPng(golden, expected) || frame.rgba.size() != expected.rgba.size())
        return -1;
    int off = 0;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
    {
        bool differs = false;
        for (size_t c = 0; c < 4; ++c)
            differs = differs || std::abs(int(frame.rgba[i + c]) - int(expected.rgba[i + c])) > 2;
        if (differs && ++off <= 5)
            ADD_FAILURE() << "pixel (" << i / 4 % size_t(frame.width) << ", " << i / 4 / size_t(frame.width) << ") off the golden frame";
    }
    return off;
}

TEST_F(PlayerProgramTest, TheContraptionLevelsFirstFrameIsTheIntroAtTheGoal)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames");
    const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "2", "--png", frames, "--bundle",
                                          Bundle(), "-fixedDeltaTime", "0.02"},
                                         m_Folder.Path(), Environment());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;

    Image first;
    ASSERT_TRUE(ReadPng(frames + "/frame-000001.png", first));
    EXPECT_EQ(OffGolden(frames + "/frame-000001.png"), 0) << "pixels off the golden frame";
    // The hill and the bushes are there (under the fade's 0.4): the hill's slope at x 34 (pixel 96)
    // is above the flat ground's line, its grass there in the strip's dark band below the turf, flat
    // by design, and the bush past the goal at x 44.5 (pixel 768) stands above it.
    const auto colour = [&first](int x, int y) {
        const uint8_t* pixel = first.rgba.data() + (size_t(y) * first.width + x) * 4;
        return pixel[0] * 65536 + pixel[1] * 256 + pixel[2];
    };
    EXPECT_EQ(colour(96, 370), 0x193913) << "the hill's grass";
    EXPECT_EQ(colour(768, 370), 0x002914) << "the bush";
}

// The contraption level through Metal and through OpenGL ES 3.0 with the same fixed steps and taps (the
// pause button, twice): every presented frame the same but for edge pixels, the first one its golden
// frame, and the screenshot of the first frame the same on both devices within a step.
TEST_F(PlayerProgramTest, TheContraptionLevelPlaysThroughMetalFrameForFrameAsOnOpenGLES30)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const int frameCount = 60;
    const std::string folders[2] = {m_Folder.File("gles3"), m_Folder.File("metal")};
    Image shots[2];
    for (int r = 0; r < 2; ++r)
    {
        const std::string shot = m_Folder.File(r == 0 ? "gles3.png" : "metal.png");
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", std::to_string(frameCount),
                                              "--png", folders[r], "--screenshot", "1", shot, "--bundle", Bundle(),
                                              "-fixedDeltaTime", "0.02", "--tap", "15", "480", "32", "--tap", "40",
                                              "480", "32"};
        if (r == 1)
            arguments.insert(arguments.begin() + 1, "--metal");
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;
        EXPECT_EQ(played.output.find("Metal: "), std::string::npos) << "nothing refused: " << played.output;
        ASSERT_TRUE(ReadPng(shot, shots[r])) << played.output;
    }
    // The drawn art's filtered texels may round one step apart on the two devices.
    const FrameDifference screenshots = CompareFrames(shots[1], shots[0]);
    EXPECT_EQ(screenshots.unlike, 0) << "the screenshots";
    EXPECT_LT(screenshots.edges, 20) << "the screenshots";
    EXPECT_EQ(OffGolden(m_Folder.File("metal.png")), 0) << "the screenshot is the first frame";

    int edges = 0;
    for (int frame = 1; frame <= frameCount; ++frame)
    {
        Image gles, metal;
        ASSERT_TRUE(ReadPng(folders[0] + FrameName(frame), gles)) << frame;
        ASSERT_TRUE(ReadPng(folders[1] + FrameName(frame), metal)) << frame;
        if (frame == 1)
        {
            EXPECT_EQ(OffGolden(folders[1] + FrameName(frame)), 0) << "the first frame is the golden frame";
        }
        const FrameDifference difference = CompareFrames(metal, gles);
        EXPECT_EQ(difference.unlike, 0) << "frame " << frame;
        edges += difference.edges;
    }
    EXPECT_LT(edges, 20 * frameCount) << "only edges may move";
}

// Frames of the contraption level's intro, with a tap on the top row's pause button after frame 15 and
// another after frame 40. The goal's flag shows its three atlas frames of 0.2 s (10 frames of 0.02 s)
// until the first tap's release pauses the game; then it stays on its frame. The pause icon (30
// pixels wide, its bars 16) grows while pressed: by its widget (7 a second of real time) and by its push button's
// hover pulse (7 a second of game time) on the first press, by its widget alone on the second, while
// the game is paused.
TEST_F(PlayerProgramTest, APauseTapStopsTheFlagOnItsFrameWhileTheWidgetsFeedbackRuns)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames");
    const ProgramRun played =
        RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "60", "--png", frames, "--bundle", Bundle(),
                    "-fixedDeltaTime", "0.02", "--tap", "15", "480", "32", "--tap", "40", "480", "32"},
                   m_Folder.Path(), Environment());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;

    // The flag's frames by their drawn cloth (flat by design inside it): its first frame's cloth
    // hangs level and covers (344, 204); its second lifts its end, covering (344, 175) and leaving
    // the lower point to the sky. The pause icon's two white bars span 16 pixels of row 32 at rest.
    const uint8_t cloth[3] = {224, 58, 46};
    struct Seen
    {
        bool clothHigh, clothLow;
        int iconSpan;
    };
    auto seen = [&](int frame) {
        Image image;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        EXPECT_TRUE(ReadPng(frames + name, image)) << frame;
        const auto isCloth = [&](int x, int y) { return std::memcmp(image.rgba.data() + (size_t(y) * image.width + x) * 4, cloth, 3) == 0; };
        int left = -1, right = -1;
        for (int x = 440; x < 520; ++x)
        {
            const uint8_t* pixel = image.rgba.data() + (size_t(32) * image.width + x) * 4;
            if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255)
            {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        return Seen{isCloth(344, 175), isCloth(344, 204), left < 0 ? 0 : right - left + 1};
    };
    // The flag's first frame, once the level has faded in from black (frame 4).
    const Seen first = seen(5), second = seen(12), pressed = seen(16), paused = seen(40), pressedPaused = seen(41),
               last = seen(60);
    EXPECT_TRUE(first.clothLow && !first.clothHigh) << "the flag's first frame";
    EXPECT_TRUE(second.clothHigh && !second.clothLow) << "its second, 0.2 s on";
    EXPECT_EQ(first.iconSpan, 16);
    EXPECT_GT(pressed.iconSpan, 19) << "widget and hover pulse together";
    for (const Seen& later : {paused, pressedPaused, last})
        EXPECT_TRUE(later.clothHigh && !later.clothLow) << "the flag stopped on its frame";
    EXPECT_EQ(paused.iconSpan, 16) << "back to its size";
    EXPECT_GT(pressedPaused.iconSpan, 16) << "the widget's feedback runs while the game is paused";
    EXPECT_LT(pressedPaused.iconSpan, pressed.iconSpan) << "the hover pulse, in game time, does not";
    EXPECT_EQ(last.iconSpan, 16);
}

// On each device the demo can draw with: OpenGL ES 3.0, OpenGL ES 2.0 and the Metal device.
TEST_F(PlayerProgramTest, ThreeHundredHeadlessFramesOfTheContraptionLevelKeepAQuietConsole)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    ExpectCleanConsole(compiled.output);
    const struct
    {
        const char* switchName;
        const char* deviceLine;
    } runs[] = {{nullptr, "Creating OpenGL ES 3.0 graphics device"},
                {"--gles2", "Creating OpenGLES2.0 graphics device"},
                {"--metal", "Initializing Metal device caps"}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.deviceLine);
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", "300", "--bundle", Bundle()};
        if (run.switchName != nullptr)
            arguments.insert(arguments.begin() + 1, run.switchName);
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_NE(played.output.find(run.deviceLine), std::string::npos) << played.output;
        EXPECT_NE(played.output.find("-> applicationWillTerminate()"), std::string::npos) << "the clean-up ran";
        ExpectCleanConsole(played.output);
        EXPECT_EQ(played.output.find("GL_EXT_"), std::string::npos) << "the extension list only with --verbose";
    }
}

// A window destroyed by another client (as a tool's or a window manager's kill does) is a close like
// the close button's: the life cycle runs to its end and the player exits with 0, no X error.
TEST_F(PlayerProgramTest, AWindowDestroyedFromOutsideIsClosedLikeTheCloseButton)
{
    testsupport::VirtualDisplay display(m_Folder.Path());
    if (display.Name().empty())
        GTEST_SKIP() << "no X server of our own can start here";
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    std::vector<std::string> environment = Environment();
    environment.insert(environment.end(), {"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy"});
    const std::string frames = m_Folder.File("frames");
    std::filesystem::create_directories(m_Folder.File("player"));
    testsupport::StartedProgram player({PLAYER_PROGRAM, "--bundle", Bundle(), "--png", frames}, m_Folder.File("player"),
                                       environment);
    ASSERT_TRUE(player.Started());
    const unsigned long window = display.WaitForTitledWindow(120);
    ASSERT_NE(window, 0u) << "no window on the display: " << player.Output();
    // Once it draws on the window (a few frames presented), the window goes.
    ASSERT_TRUE(testsupport::WaitFor([&] { return std::filesystem::exists(frames + "/frame-000005.png"); }, 120))
        << player.Output();
    ASSERT_TRUE(display.DestroyWindow(window));
    ASSERT_TRUE(testsupport::WaitFor([&] { return player.Output().find("X Error") != std::string::npos ||
                                                  player.Output().find("-> applicationWillTerminate()") != std::string::npos; },
                                     120))
        << player.Output();
    const ProgramRun ended = player.Stop(0);
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
    EXPECT_NE(ended.output.find("-> applicationWillTerminate()"), std::string::npos) << "the clean-up ran";
    EXPECT_EQ(ended.output.find("X Error"), std::string::npos) << ended.output;
}

// A level with a listener at the origin looking along +z and one looping 1 kHz sine of amplitude 0.5
// at (3, 0, 4): 5 units away, three fifths to the listener's right.
std::string SineLevelDescription()
{
    std::vector<float> sine(4800);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = float(0.5 * std::sin(2.0 * M_PI * 1000.0 * double(i) / 48000.0));
    const std::vector<uint8_t> wav = audiokit::EncodeWav(audiokit::kFormatPCMFloat, 1, 48000, sine.data(), sine.size());
    std::string hex;
    for (uint8_t byte : wav)
    {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return R"({"mainData": {"name": "Sine", "objects": [
        {"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"}, {"class": "QualitySettings"},
        {"class": "GraphicsSettings"}, {"class": "TagManager"}, {"class": "DelayedCallManager"}, {"class": "AudioManager"},
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll"]}},
        {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}},
        {"class": "AudioClip", "id": "sine", "fields": {"m_Name": "sine", "m_3D": true, "m_AudioData": ")" +
           hex + R"("}}],
      "gameObjects": [
        {"name": "Ear", "components": [{"class": "Transform"}, {"class": "AudioListener"}]},
        {"name": "Speaker", "components": [
          {"class": "Transform", "fields": {"m_LocalPosition": [3, 0, 4]}},
          {"class": "AudioSource", "fields": {"m_audioClip": {"ref": "sine"}, "Loop": true}}]}]}})";
}

// Root mean square of one channel of a stereo float WAV file's middle half (the last frame's worth
// is silent: the level has gone when the mixer advances for it).
double ChannelLevel(const std::string& file, int channel)
{
    const size_t frames = (file.size() - 44) / 8;
    double sum = 0.0;
    for (size_t i = frames / 4; i < frames / 4 * 3; ++i)
    {
        float sample = 0.0f;
        std::memcpy(&sample, file.data() + 44 + i * 8 + size_t(channel) * 4, 4);
        sum += double(sample) * sample;
    }
    return std::sqrt(sum / double(frames / 4 * 3 - frames / 4));
}

TEST_F(PlayerProgramTest, AHeadlessLevelIsHeardInTheWavFileWithItsRolloffAndPanAndRepeatsExactly)
{
    const std::string description = m_Folder.File("sine.json");
    std::ofstream(description) << SineLevelDescription();
    const std::string bundle = m_Folder.File("Sine");
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, description, bundle + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    std::string files[2];
    for (int run = 0; run < 2; ++run)
    {
        const std::string wav = m_Folder.File("mix" + std::to_string(run) + ".wav");
        const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "50", "--audio-wav", wav,
                                              "--bundle", bundle, "-fixedDeltaTime", "0.02"},
                                             m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        ASSERT_TRUE(testsupport::ReadFileBytes(wav, files[run]));
    }
    ASSERT_GT(files[0].size(), 44u + 8u * 24000u) << "at least half a second of the mix";

    // A file that cannot take the mix ends the run with an error.
    const ProgramRun full = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "50", "--audio-wav", "/dev/full",
                                        "--bundle", bundle, "-fixedDeltaTime", "0.02"},
                                       m_Folder.Path(), Environment());
    EXPECT_NE(full.exitCode, 0) << full.output;
    EXPECT_NE(full.output.find("the sound mix could not be written to /dev/full"), std::string::npos) << full.output;
    EXPECT_TRUE(files[0] == files[1]) << "two runs write the same bytes";
    // Roll-off: minimum distance 1 over distance 5 = 0.2. Pan 0.6 to the right: the left side
    // keeps 1 - 0.6 of it. A sine of amplitude 0.5 has a level of 0.5 / sqrt(2).
    const double level = 0.5 / std::sqrt(2.0) * 0.2;
    EXPECT_NEAR(level, ChannelLevel(files[0], 1), level * 0.01);
    EXPECT_NEAR(level * 0.4, ChannelLevel(files[0], 0), level * 0.01);
}

// A prefab in the shared assets with two particle children. Reading the first child's renderer on
// the loading thread once loaded the second child's objects early, so the thread read them a second
// time: the copies never entered the object table and outlived the exit (the leak check fails the run).
TEST_F(PlayerProgramTest, APrefabWithTwoParticleChildrenLoadsEachObjectOnce)
{
    const std::string description = m_Folder.File("exhaust.json");
    std::ofstream(description) << R"({"mainData": {"name": "Exhaust", "objects": [
        {"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"}, {"class": "QualitySettings"},
        {"class": "GraphicsSettings"}, {"class": "TagManager"}, {"class": "DelayedCallManager"},
        {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}}],
      "gameObjects": [{"name": "Camera", "components": [{"class": "Transform"}, {"class": "Camera"}]}]},
     "sharedAssets": [{"gameObjects": [{"name": "Exhaust", "children": [
        {"name": "Left", "components": [{"class": "Transform"}, {"class": "ParticleSystem"},
                                        {"class": "ParticleSystemRenderer"}]},
        {"name": "Right", "components": [{"class": "Transform"}, {"class": "ParticleSystem"},
                                         {"class": "ParticleSystemRenderer"}]}]}]}]})";
    const std::string bundle = m_Folder.File("Exhaust");
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, description, bundle + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    const ProgramRun played = RunProgram(
        {PLAYER_PROGRAM, "--headless", "--frames", "5", "--bundle", bundle, "-fixedDeltaTime", "0.02"},
        m_Folder.Path(), Environment());
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("Failed to load component"), std::string::npos) << played.output;
    EXPECT_EQ(played.output.find("CheckConsistency"), std::string::npos) << played.output;
}

TEST(EngineCommandLine, TheEnginesOptionsPassThrough)
{
    static const char* const kArguments[] = {"player", "--headless", "-fixedDeltaTime", "0.05", "--bundle", "b"};
    ASSERT_TRUE(ParseEngineCommandLine(6, kArguments));
    EXPECT_EQ(GetFirstCommandLineValue("fixedDeltaTime"), "0.05");
}
}  // namespace
