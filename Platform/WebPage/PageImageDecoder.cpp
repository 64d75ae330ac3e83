/*
 * Keeps the installed decoder in one global, null until a program sets it.
 */
#include "Platform/WebPage/PageImageDecoder.h"

namespace webpage
{
namespace
{
PageImageDecoder g_Decoder = nullptr;
}

void SetPageImageDecoder(PageImageDecoder decoder) { g_Decoder = decoder; }
PageImageDecoder GetPageImageDecoder() { return g_Decoder; }
}  // namespace webpage
