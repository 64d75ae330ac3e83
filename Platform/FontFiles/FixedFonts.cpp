/*
 * Turns a family and a style into a font file's path by indexing a constant table, without looking
 * at the disk.
 */
#include "Platform/FontFiles/FixedFonts.h"

namespace fontfiles
{
namespace fixedfonts_detail
{
struct FamilyFiles
{
    const char* folder;
    // Regular, bold, italic, bold italic; null where the family has none.
    const char* files[4];
};

// The folders end in a slash because the path is made by plain joining.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const char* const kOpenSans = "/usr/share/fonts/truetype/open-sans/";

// In the order of FixedFamily.
const FamilyFiles kFamilies[] = {
    {kDejaVu, {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {kDejaVu, {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {kDejaVu,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
    {kOpenSans, {"OpenSans-Regular.ttf", "OpenSans-Bold.ttf", "OpenSans-Italic.ttf", "OpenSans-BoldItalic.ttf"}},
    {kOpenSans, {nullptr, "OpenSans-CondBold.ttf", nullptr, nullptr}},
};
}  // namespace fixedfonts_detail

std::string FixedFontPath(FixedFamily family, FixedStyle style)
{
    // Both enum values serve as indexes, so a change of order in either enum must be made in the
    // table too. Open Sans (3) with italic (2) gives
    // /usr/share/fonts/truetype/open-sans/OpenSans-Italic.ttf.
    const fixedfonts_detail::FamilyFiles& files = fixedfonts_detail::kFamilies[static_cast<int>(family)];
    const char* file = files.files[static_cast<int>(style)];
    return file == nullptr ? std::string() : std::string(files.folder) + file;
}
}  // namespace fontfiles
