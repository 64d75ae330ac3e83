/*
 * Hands out the script text that the included file defines, unchanged.
 */
#include "Platform/WebPage/Script/PageScriptShim.h"

#include "PageScriptShimText.inc"

namespace webpage
{
const char* PageScriptShim() { return kPageScriptShimText; }
}  // namespace webpage
