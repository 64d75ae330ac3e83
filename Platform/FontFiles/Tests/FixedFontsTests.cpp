// Every fixed font file the views and pages name is there and opens; what is no font is refused.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "Platform/FontFiles/FixedFonts.h"
#include "Platform/FontFiles/FontFaceLoader.h"

// Walks every pairing of family and style through FixedFontPath and OpenFontFace, then compares
// what the font says of itself with what was asked for. A table row in the wrong place shows up as
// a wrong family name, a swapped column as a wrong style flag.
TEST(FixedFontsTest, EveryFileOfTheTableOpensAsTheFaceItNames)
{
    using fontfiles::FixedFamily;
    using fontfiles::FixedStyle;
    struct Case
    {
        FixedFamily family;
        const char* name;
    };
    const Case families[] = {{FixedFamily::kDejaVuSans, "DejaVu Sans"},
                             {FixedFamily::kDejaVuSerif, "DejaVu Serif"},
                             {FixedFamily::kDejaVuSansMono, "DejaVu Sans Mono"},
                             {FixedFamily::kOpenSans, "Open Sans"},
                             {FixedFamily::kOpenSansCondensed, "Open Sans Condensed"}};
    int opened = 0;
    for (const Case& c : families)
        for (FixedStyle style : {FixedStyle::kRegular, FixedStyle::kBold, FixedStyle::kItalic, FixedStyle::kBoldItalic})
        {
            const std::string path = fontfiles::FixedFontPath(c.family, style);
            // An empty path means the family lacks that style; the count after the loop keeps such
            // gaps from growing unnoticed.
            if (path.empty())
                continue;
            std::string error;
            const fontfiles::FontFaceHandle face = fontfiles::OpenFontFace(path, error);
            ASSERT_NE(face, nullptr) << error;
            EXPECT_EQ(std::string(face->family_name), c.name) << path;
            const bool bold = style == FixedStyle::kBold || style == FixedStyle::kBoldItalic;
            const bool italic = style == FixedStyle::kItalic || style == FixedStyle::kBoldItalic;
            EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, bold) << path;
            // The DejaVu Sans and Sans Mono files are called oblique, but must carry the italic
            // flag as well.
            EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, italic) << path;
            ++opened;
        }
    // Four families with four styles each make 16, and the condensed bold is the 17th.
    EXPECT_EQ(opened, 17);
    EXPECT_TRUE(fontfiles::FixedFontPath(FixedFamily::kOpenSansCondensed, FixedStyle::kRegular).empty());
}

TEST(FixedFontsTest, WhatIsNoFontFileIsRefusedWithTheReason)
{
    std::string error;
    EXPECT_EQ(fontfiles::OpenFontFace("/nonexistent/face.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/face.ttf"), std::string::npos) << error;
    error.clear();
    // A host name is plain text, so FreeType finds no font format in it.
    EXPECT_EQ(fontfiles::OpenFontFace("/etc/hostname", error), nullptr);
    EXPECT_FALSE(error.empty());
}
