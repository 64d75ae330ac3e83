#pragma once
// The style every page starts from: which elements are blocks, list items and
// table parts, the margins of paragraphs, headings and lists, the look of
// links and of the text-level elements, and what is never shown (the head,
// scripts, style sheets, frames).

namespace webpage
{
const char* UserAgentStyleSheet();
}  // namespace webpage
