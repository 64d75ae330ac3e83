#pragma once
// The shell's plug-ins that script code calls by entry: the embedded web view, the rating alert and
// the analytics sink. The shell installs them at start-up; without them every call does nothing.
// Texts are UTF-8; answers come back as messages to the named receiver object. Script code reaches
// them through the internal calls "ShellPlugins::<Entry>" (RegisterShellPluginCalls).

struct ShellPluginHooks
{
    void (*webViewCreate)(const char* receiverObject, float top, float left, float width, float height) = nullptr;
    void (*webViewShow)() = nullptr;
    void (*webViewHide)() = nullptr;
    void (*webViewLoadUrl)(const char* url) = nullptr;
    void (*webViewDestroy)() = nullptr;
    void (*rateShowAlert)(const char* title, const char* message, const char* rateButton, const char* laterButton,
                          const char* receiverObject) = nullptr;
    void (*analyticsStartSession)(const char* key) = nullptr;
    void (*analyticsEndSession)() = nullptr;
    void (*analyticsLogEvent)(const char* name) = nullptr;
    void (*analyticsLogEventWithParameters)(const char* name, const char* parameters) = nullptr;
};

void SetShellPluginHooks(const ShellPluginHooks& hooks);
const ShellPluginHooks& GetShellPluginHooks();
