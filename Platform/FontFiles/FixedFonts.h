#pragma once
// The font files the views and the web pages draw with: always these files,
// never a face matched through fontconfig, so that every machine of the build
// draws the same pixels. DejaVu Sans, Serif and Sans Mono (packages
// fonts-dejavu-core and fonts-dejavu-extra) and Open Sans with its condensed
// bold (fonts-open-sans), each in the styles it has.

#include <string>

namespace fontfiles
{
enum class FixedFamily
{
    kDejaVuSans,
    kDejaVuSerif,
    kDejaVuSansMono,
    kOpenSans,
    kOpenSansCondensed,
};

enum class FixedStyle
{
    kRegular,
    kBold,
    kItalic,
    kBoldItalic,
};

// The file's full path; empty for a style the family has no file of (Open Sans
// Condensed has its bold alone).
std::string FixedFontPath(FixedFamily family, FixedStyle style);
}  // namespace fontfiles
