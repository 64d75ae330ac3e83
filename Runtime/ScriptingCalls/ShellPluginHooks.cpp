/*
 * Forwards script calls to functions the shell supplies. Each entry reads its own field of a
 * shared hook record and, if it is set, converts any managed strings to C strings and calls it.
 * SetShellPluginHooks replaces the whole record, and RegisterShellPluginCalls binds the entries to
 * their script names.
 */
#include "Runtime/ScriptingCalls/ShellPluginHooks.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace
{
// Starts with every pointer null. The entries read it afresh on each call, so a replaced record
// takes effect with the next call.
ShellPluginHooks g_ShellPlugins;

void WebViewCreate(managed::String* receiverObject, float top, float left, float width, float height)
{
    // The converted text is a temporary that lives until the hook returns; a hook that needs it
    // later must copy it.
    if (auto create = g_ShellPlugins.webViewCreate)
        create(ScriptingStringToCpp(receiverObject).c_str(), top, left, width, height);
}

void WebViewShow()
{
    if (auto show = g_ShellPlugins.webViewShow)
        show();
}

void WebViewHide()
{
    if (auto hide = g_ShellPlugins.webViewHide)
        hide();
}

void WebViewLoadUrl(managed::String* url)
{
    if (auto load = g_ShellPlugins.webViewLoadUrl)
        load(ScriptingStringToCpp(url).c_str());
}

void WebViewDestroy()
{
    if (auto destroy = g_ShellPlugins.webViewDestroy)
        destroy();
}

void RateShowAlert(managed::String* title, managed::String* message, managed::String* rateButton,
                   managed::String* laterButton, managed::String* receiverObject)
{
    // All five texts are converted within one call expression, so their pointers stay valid
    // together until the hook returns.
    if (auto show = g_ShellPlugins.rateShowAlert)
        show(ScriptingStringToCpp(title).c_str(), ScriptingStringToCpp(message).c_str(),
             ScriptingStringToCpp(rateButton).c_str(), ScriptingStringToCpp(laterButton).c_str(),
             ScriptingStringToCpp(receiverObject).c_str());
}

void AnalyticsStartSession(managed::String* key)
{
    if (auto start = g_ShellPlugins.analyticsStartSession)
        start(ScriptingStringToCpp(key).c_str());
}

void AnalyticsEndSession()
{
    if (auto end = g_ShellPlugins.analyticsEndSession)
        end();
}

void AnalyticsLogEvent(managed::String* name)
{
    if (auto log = g_ShellPlugins.analyticsLogEvent)
        log(ScriptingStringToCpp(name).c_str());
}

void AnalyticsLogEventWithParameters(managed::String* name, managed::String* parameters)
{
    // The parameters travel as one text and are not parsed here; their format is a matter between
    // script and shell.
    if (auto log = g_ShellPlugins.analyticsLogEventWithParameters)
        log(ScriptingStringToCpp(name).c_str(), ScriptingStringToCpp(parameters).c_str());
}
}  // namespace

// Copies the record, so the caller's may go away. Fields left null in it remove hooks set earlier.
void SetShellPluginHooks(const ShellPluginHooks& hooks) { g_ShellPlugins = hooks; }

// Refers to the live record, so it shows later replacements too. To change one hook, copy it, edit
// the copy and set that.
const ShellPluginHooks& GetShellPluginHooks() { return g_ShellPlugins; }

void RegisterShellPluginCalls()
{
    RegisterInternalCall("ShellPlugins::WebViewCreate", &WebViewCreate);
    RegisterInternalCall("ShellPlugins::WebViewShow", &WebViewShow);
    RegisterInternalCall("ShellPlugins::WebViewHide", &WebViewHide);
    RegisterInternalCall("ShellPlugins::WebViewLoadUrl", &WebViewLoadUrl);
    RegisterInternalCall("ShellPlugins::WebViewDestroy", &WebViewDestroy);
    RegisterInternalCall("ShellPlugins::RateShowAlert", &RateShowAlert);
    RegisterInternalCall("ShellPlugins::AnalyticsStartSession", &AnalyticsStartSession);
    RegisterInternalCall("ShellPlugins::AnalyticsEndSession", &AnalyticsEndSession);
    RegisterInternalCall("ShellPlugins::AnalyticsLogEvent", &AnalyticsLogEvent);
    RegisterInternalCall("ShellPlugins::AnalyticsLogEventWithParameters", &AnalyticsLogEventWithParameters);
}
