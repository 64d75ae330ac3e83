#pragma once
// The style every page starts from: which elements are blocks, list items and
// table parts, the margins of paragraphs, headings and lists, the look of
// links and of the text-level elements (code and pre in the monospace face at
// 13 px beside the default serif 16, as in a browser), and what is never
// shown (the head, scripts, style sheets, frames).

namespace webpage
{
const char* UserAgentStyleSheet();
}  // namespace webpage
