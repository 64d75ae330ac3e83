/*
 * Sets the page log handler before installing the page scripts, so lines logged during that
 * installation already reach ConsolePrintf.
 */
#include "Classes/ShellWebParts.h"

#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/Script/InstallPageScripts.h"
#include "Platform/WebView/WebView.h"
#include "Runtime/Core/Log.h"

void InstallShellWebParts()
{
    // The line is passed as an argument, not as the format, so a percent sign in it prints as
    // text.
    webpage::SetPageLogHandler([](const std::string& line) { ConsolePrintf("%s\n", line.c_str()); });
    webpage::InstallPageScripts();
    webview::WebView::SetLoadsPages(true);
}
