/*
 * Hands each line to the installed handler, or writes it to stderr with a newline.
 */
#include "Platform/WebPage/PageLog.h"

#include <cstdio>

namespace webpage
{
namespace
{
PageLogHandler g_Handler = nullptr;
}

void SetPageLogHandler(PageLogHandler handler) { g_Handler = handler; }

void PageLog(const std::string& line)
{
    if (g_Handler != nullptr)
        g_Handler(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace webpage
