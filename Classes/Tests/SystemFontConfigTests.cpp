// The system font table from fontconfig, over a configuration of the test's
// own whose one folder holds a copy of the DejaVu fonts, checked against what
// FreeType reports for the same files.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/SystemFontConfig.h"
#include "Runtime/SystemFonts/SystemFontList.h"
#include "Runtime/SystemFonts/SystemFontTable.h"
#include "TestSupport/TempDirectory.h"

namespace systemfontconfigtests
{
// Builds a private font world for each test: the fixture copies six font files into a temporary
// folder, writes a fontconfig file that names only that folder, and switches to it until TearDown.
// The tests fill a SystemFontTable from it and look records up by file base name and face index.
// One holds each record against the face FreeType opens from the same file, the other shows what a
// repeated fill and a near-miss name do.
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

class SystemFontConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist first, because copy_file does not create it.
        std::filesystem::create_directories(m_Folder.File("fonts"));
        // With an error_code, copy_file returns false instead of throwing when a font is missing,
        // so the test is skipped rather than failed.
        std::error_code error;
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                 "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"})
            if (!std::filesystem::copy_file(std::string(kDejaVuFolder) + "/" + name,
                                            m_Folder.File(std::string("fonts/") + name), error))
                GTEST_SKIP() << "the test fonts are not installed: " << name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded. The cache folder is the test's own too, which keeps the machine's font
        // cache out of it.
        std::ofstream(m_Folder.File("fonts.conf"))
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>"
            << m_Folder.File("fonts") << "</dir>\n<cachedir>" << m_Folder.File("cache") << "</cachedir>\n</fontconfig>\n";
        std::string reason;
        ASSERT_TRUE(UseFontConfigurationFile(m_Folder.File("fonts.conf"), reason)) << reason;
    }
    // This also runs after a skipped SetUp, when the test's configuration was never put to use.
    void TearDown() override { UseSystemFontConfiguration(); }

    testsupport::TempDirectory m_Folder;
};

TEST_F(SystemFontConfigTest, EveryInstalledFaceIsInTheTableAsFreeTypeReportsIt)
{
    EXPECT_EQ(GetFontConfigFolders(), (std::vector<std::string>{m_Folder.File("fonts")}));
    SystemFontTable table;
    FillSystemFontTable(table);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const std::vector<std::string> files = ListFontFiles({m_Folder.File("fonts")});
    ASSERT_EQ(files.size(), 6u);
    size_t faces = 0;
    for (const std::string& path : files)
    {
        // The number of faces is known only once a face is open, so the loop starts with a bound
        // of 1 and takes the real one from the first face. A collection file would thus be walked
        // to its end.
        FT_Long count = 1;
        for (FT_Long index = 0; index < count; ++index, ++faces)
        {
            FT_Face face = nullptr;
            ASSERT_EQ(FT_New_Face(library, path.c_str(), index, &face), 0) << path;
            count = face->num_faces;
            // The key is the file name without folder and extension: "DejaVuSans-Bold.ttf" is
            // found as "DejaVuSans-Bold".
            const SystemFontFace* record = table.GetFace(FontFileBaseName(path), static_cast<int32_t>(index));
            ASSERT_NE(record, nullptr) << path;
            EXPECT_EQ(record->familyName, face->family_name) << path;
            EXPECT_EQ(record->styleName, face->style_name) << path;
            EXPECT_EQ(record->styleFlags, static_cast<int32_t>(face->style_flags)) << path;
            // The masked values are compared directly, which holds only while the table's scalable
            // flag is the same bit as FreeType's.
            EXPECT_EQ(record->faceFlags & kSystemFontFaceScalable,
                      static_cast<int32_t>(face->face_flags & FT_FACE_FLAG_SCALABLE))
                << path;
            FT_Done_Face(face);
        }
        // A file's faces run from 0 without gaps.
        EXPECT_EQ(table.GetFaceCount(FontFileBaseName(path)), count);
    }
    FT_Done_FreeType(library);
    // The loop finds missing records; comparing the totals finds surplus ones.
    EXPECT_EQ(table.GetTotalFaceCount(), faces);
    EXPECT_EQ(table.GetFileCount(), 6u);
    EXPECT_EQ(table.GetFace("DejaVuSansMono", 0)->faceFlags & kSystemFontFaceFixedWidth, kSystemFontFaceFixedWidth);
    EXPECT_EQ(table.GetFace("DejaVuSans", 0)->faceFlags & kSystemFontFaceFixedWidth, 0);
    EXPECT_NE(table.GetFace("DejaVuSans", 0)->faceFlags & kSystemFontFaceSfnt, 0);
}

TEST_F(SystemFontConfigTest, ASecondFillChangesNothingAndNamesAreExact)
{
    SystemFontTable table;
    FillSystemFontTable(table);
    // Adding a face under an existing name and index replaces the record, leaving six files. The
    // changed name then serves as a marker that the second fill would wipe out if it wrote the
    // face again.
    table.AddSystemFontFace("DejaVuSans", 0, "Changed", "Changed", 0, 0);
    FillSystemFontTable(table);
    EXPECT_EQ(table.GetFace("DejaVuSans", 0)->familyName, "Changed");
    EXPECT_EQ(table.GetFileCount(), 6u);
    EXPECT_FALSE(table.HasFile("dejavusans"));
    EXPECT_FALSE(table.HasFile("DejaVuSansCondensed")) << "installed on the machine, not in the test's folder";
    // The file has one face, at index 0; an index past it gives null, not the nearest face.
    EXPECT_EQ(table.GetFace("DejaVuSerif-Bold", 1), nullptr);
}
}  // namespace systemfontconfigtests
