// The demo's text label end to end: the demo description compiled as it is and
// once more without its "Label" object, both played headless, and their frames
// compared. The label may change pixels only inside its own rectangle, which is
// worked out here from the default font's file through FreeType.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The default font's file, size and line spacing as the demo's built-in resources give them.
const char* const kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kDefaultFontSize = 16;
constexpr int kDefaultLineSpacing = 19;

struct PixelRect
{
    int left, top, right, bottom;  // right and bottom excluded
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The width of a line of text in the default font: the sum of its unhinted advances.
int LineWidthInDefaultFont(const std::string& text)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return -1;
    float width = -1.0f;
    if (FT_New_Face(library, kDefaultFontFile, 0, &face) == 0 &&
        FT_Set_Char_Size(face, 0, kDefaultFontSize * 64, 72, 72) == 0)
    {
        width = 0.0f;
        for (const char c : text)
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_HINTING) == 0)
                width += static_cast<float>(face->glyph->advance.x) / 64.0f;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return static_cast<int>(std::ceil(width));
}

// The demo description without its label; file references made absolute, since the copy is compiled
// from another folder.
nlohmann::json DemoWithoutLabel(const std::filesystem::path& description)
{
    std::ifstream file(description);
    nlohmann::json demo = nlohmann::json::parse(file);
    nlohmann::json& objects = demo["mainData"]["gameObjects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it)["name"] == "Label")
        {
            objects.erase(it);
            break;
        }
    const std::filesystem::path folder = description.parent_path();
    std::vector<nlohmann::json*> pending = {&demo};
    while (!pending.empty())
    {
        nlohmann::json& value = *pending.back();
        pending.pop_back();
        if (value.is_object())
            for (auto& [key, inner] : value.items())
            {
                if (key == "textFile" && inner.is_string() && std::filesystem::path(inner.get<std::string>()).is_relative())
                    inner = (folder / inner.get<std::string>()).lexically_normal().string();
                else
                    pending.push_back(&inner);
            }
        else if (value.is_array())
            for (nlohmann::json& inner : value)
                pending.push_back(&inner);
    }
    return demo;
}

bool IsTextWhite(const std::vector<uint8_t>& pixel)
{
    return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
}

class DemoLabelFrameTest : public ::testing::Test
{
protected:
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path()};
    }

    // Compiles the description into a bundle folder, plays two frames headless and decodes the second.
    void PlayTwoFrames(const std::string& description, const std::string& name, testsupport::DecodedPNG& frame)
    {
        const std::string bundle = m_Folder.File(name);
        const ProgramRun compiled =
            RunProgram({SCENE_COMPILER_PROGRAM, description, bundle + "/Data"}, m_Folder.Path(), Environment());
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        const std::string frames = bundle + "/frames";
        const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "2", "--png", frames,
                                              "--bundle", bundle, "-fixedDeltaTime", "0.02"},
                                             m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        std::string error;
        ASSERT_TRUE(testsupport::DecodePNGFile(frames + "/frame-000002.png", frame, &error)) << error;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoLabelFrameTest, TheLabelChangesOnlyThePixelsOfItsRectangleAndShowsItsText)
{
    const std::string withoutLabel = m_Folder.File("without-label.json");
    {
        std::ofstream file(withoutLabel);
        file << DemoWithoutLabel(DEMO_DESCRIPTION).dump(2);
    }
    testsupport::DecodedPNG labelled, bare;
    PlayTwoFrames(DEMO_DESCRIPTION, "labelled", labelled);
    PlayTwoFrames(withoutLabel, "bare", bare);
    ASSERT_EQ(labelled.width, bare.width);
    ASSERT_EQ(labelled.height, bare.height);

    // "Demo level" anchored by its upper-left corner at (0.05, 0.95) of the 960 x 640 screen: pixel
    // (48, 32) from the top, one line of the default font high and its advances wide.
    const int width = LineWidthInDefaultFont("Demo level");
    ASSERT_GT(width, 40) << "the default font's file";
    const PixelRect label = {48, 32, 48 + width + 1, 32 + kDefaultLineSpacing};

    int changedInside = 0, changedOutside = 0, whiteInside = 0, whiteBefore = 0;
    for (int y = 0; y < labelled.height; ++y)
        for (int x = 0; x < labelled.width; ++x)
        {
            const std::vector<uint8_t> with = labelled.Pixel(x, y), without = bare.Pixel(x, y);
            if (with == without)
                continue;
            if (!label.Contains(x, y))
            {
                if (++changedOutside <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") changed outside the label";
                continue;
            }
            ++changedInside;
            whiteInside += IsTextWhite(with) ? 1 : 0;
            whiteBefore += IsTextWhite(without) ? 1 : 0;
        }
    EXPECT_EQ(changedOutside, 0);
    // Ten glyphs of 16 pixels cover a few hundred pixels, their stems in the text's own white.
    EXPECT_GT(changedInside, 150);
    EXPECT_GT(whiteInside, 40);
    EXPECT_EQ(whiteBefore, 0) << "the frame without the label has no text there";
}
}  // namespace
