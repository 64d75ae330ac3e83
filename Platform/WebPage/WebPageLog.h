#pragma once
// Where the web view's lines go: a sink the program installs (the shell sends them to the
// engine's log), else standard error.

namespace webpage
{
typedef void (*WebPageLogSink)(const char* line);
void SetWebPageLogSink(WebPageLogSink sink);
void WebPageLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace webpage
