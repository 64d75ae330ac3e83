// The system font table and the list of installed faces: the table answers for
// the files it holds, FreeType for the others, and only scalable faces count.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/SystemFonts/SystemFontList.h"
#include "Runtime/SystemFonts/SystemFontTable.h"
#include "TestSupport/TempDirectory.h"

namespace systemfonttabletests
{
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Counts the filler's runs; the fixture's constructor sets it back to 0 for each test.
int g_Fills = 0;
void FillWithTwoFiles(SystemFontTable& table)
{
    ++g_Fills;
    table.AddSystemFontFace("AlNile", 0, "Al Nile", "Regular", 0, 0x819);
    table.AddSystemFontFace("AlNile", 1, "Al Nile", "Bold", kSystemFontStyleBold, 0x819);
    // The family name differs from the one inside the real font file, so a result shows which
    // source it came from. The flags 0x19 are 0x10 + 0x8 + 0x1 and so include the scalable bit.
    table.AddSystemFontFace("DejaVuSans", 0, "From The Table", "Book", 0, 0x19);
}

class SystemFontTableTest : public ::testing::Test
{
protected:
    SystemFontTableTest() { g_Fills = 0; }
    // The filler is process-wide; left in place, it would fill the tables of later tests.
    ~SystemFontTableTest() override { SetSystemFontTableFiller(nullptr); }
};

TEST_F(SystemFontTableTest, TheLookupFillsOnceAndComparesBaseNamesExactly)
{
    SystemFontTable table;
    EXPECT_EQ(LookupSystemFontFace(table, "AlNile", 0), nullptr) << "no filler: the table stays empty";
    SetSystemFontTableFiller(&FillWithTwoFiles);
    // The earlier lookup left the table empty, so this one triggers the fill.
    const SystemFontFace* bold = LookupSystemFontFace(table, "AlNile", 1);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->styleName, "Bold");
    EXPECT_EQ(bold->styleFlags, kSystemFontStyleBold);
    EXPECT_EQ(LookupSystemFontFace(table, "AlNile", 2), nullptr);
    EXPECT_TRUE(table.HasFile("AlNile"));
    EXPECT_EQ(table.GetFaceCount("AlNile"), 2);
    EXPECT_EQ(LookupSystemFontFace(table, "alnile", 0), nullptr);
    EXPECT_FALSE(table.HasFile("alnile"));
    EXPECT_EQ(table.GetFaceCount("Missing"), 0);
    // Three lookups ran since the filler was set, two of them misses; only the first found the
    // table empty.
    EXPECT_EQ(g_Fills, 1) << "a held table is not filled again";

    table.AddSystemFontFace("AlNile", 1, "Al Nile", "Heavy", 3, 0x819);
    EXPECT_EQ(table.GetFace("AlNile", 1)->styleName, "Heavy") << "a face is overwritten";
    // Two faces of one file and one of the other; the overwrite added none.
    EXPECT_EQ(table.GetTotalFaceCount(), 3u);
}

TEST_F(SystemFontTableTest, TheListTakesHeldFilesFromTheTableAndOpensTheOthers)
{
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "the test fonts are not installed";
    testsupport::TempDirectory folder;
    std::filesystem::create_directories(folder.File("sub"));
    std::filesystem::copy_file(kDejaVu, folder.File("DejaVuSans.ttf"));
    // The same font under a base name the table does not hold, so it has to go through FreeType.
    std::filesystem::copy_file(kDejaVu, folder.File("sub/Other.ttf"));
    std::ofstream(folder.File("Broken.ttf")) << "not a font";
    std::ofstream(folder.File("notes.txt")) << "not a font file name";

    // No filler is set yet, so this table stays empty and each font file is opened.
    SystemFontTable empty;
    const std::vector<InstalledFontFace> opened = ListInstalledFontFaces({folder.Path()}, empty);
    // Of the four files, notes.txt is dropped by its extension and Broken.ttf fails to open. By
    // path order the copy in the main folder comes before the one in "sub".
    ASSERT_EQ(opened.size(), 2u) << "the broken file lists nothing";
    EXPECT_EQ(opened[0].familyName, "DejaVu Sans");
    EXPECT_EQ(opened[0].styleName, "Book");
    EXPECT_FALSE(opened[0].bold);

    SetSystemFontTableFiller(&FillWithTwoFiles);
    SystemFontTable table;
    const std::vector<InstalledFontFace> listed = ListInstalledFontFaces({folder.Path()}, table);
    // The table also holds "AlNile", but faces are listed only for files found on disk.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].path, folder.File("DejaVuSans.ttf"));
    EXPECT_EQ(listed[0].familyName, "From The Table");
    EXPECT_EQ(listed[1].familyName, "DejaVu Sans") << "a file the table lacks is opened";

    // A face without the scalable bit is not listed.
    SystemFontTable bitmap;
    // The filler is still set, but does not run because this table is no longer empty.
    bitmap.AddSystemFontFace("DejaVuSans", 0, "Bitmap", "Regular", 0, kSystemFontFaceFixedSizes);
    bitmap.AddSystemFontFace("Other", 0, "Other", "Regular", 0, kSystemFontFaceScalable);
    const std::vector<InstalledFontFace> scalable = ListInstalledFontFaces({folder.Path()}, bitmap);
    // A held file is not opened as a fallback: "DejaVuSans" lists nothing although its real file
    // is scalable.
    ASSERT_EQ(scalable.size(), 1u);
    EXPECT_EQ(scalable[0].familyName, "Other");
}
}  // namespace systemfonttabletests
