#pragma once
// Where the web page layers tell what a page did that the viewer should know
// (a script that failed or was stopped, a budget a page went past, a call the
// page needs that is not there): one line at a time to the handler the
// program installs; without one, to the standard error stream. Main thread.

#include <string>

namespace webpage
{
typedef void (*PageLogHandler)(const std::string& line);
// Null restores the standard error stream.
void SetPageLogHandler(PageLogHandler handler);
void PageLog(const std::string& line);
}  // namespace webpage
