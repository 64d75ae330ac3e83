#pragma once
// The script that gives a page its window, document and DOM (elements,
// attributes, children, innerHTML and textContent, styles), timers, console,
// location and navigator, and the player's clock and a fixed seed behind
// Date and Math.random. PageScript runs it first in every page.

namespace webpage
{
const char* PageScriptShim();
}  // namespace webpage
