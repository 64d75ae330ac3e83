#pragma once
// A page's title as "document.title" gives it: the text of the first title element (outside
// comments, scripts and style sheets), character references decoded, runs of white space made one
// space and trimmed; empty without a title element. Page bytes are read as UTF-8. What is unsound
// is read as far as it is sound and named in the problem: bytes that are not UTF-8 (each becomes
// U+FFFD), a title element that is not closed (the text runs to the end of the page), references
// to no character (beyond U+10FFFF, a surrogate or 0: U+FFFD), and a title longer than
// kMaxTitleBytes (cut at a character's end).

#include <cstddef>
#include <string>

namespace webpage
{
constexpr size_t kMaxTitleBytes = 4096;

struct PageTitle
{
    std::string text;
    // Empty when the title was sound; else the first thing that was not.
    std::string problem;
};

PageTitle ReadPageTitle(const char* bytes, size_t size);
inline PageTitle ReadPageTitle(const std::string& page) { return ReadPageTitle(page.data(), page.size()); }
}  // namespace webpage
