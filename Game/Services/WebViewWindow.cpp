/*
 * Passes script calls down to the shell's native web view and turns the shell's replies into an
 * event. Create, Show, Hide, LoadUrl and Destroy go down through the internal calls bound at the
 * top; PageLoadSuccess and PageLoadFailure come back up, set PageLoaded and raise LoadFinished.
 * The event is static and shared by its subscribers, while the two flags belong to the instance.
 * In the editor the five downward calls return at once and leave the flags as they were.
 */
#include "Game/Services/WebViewWindow.h"

#include <cctype>
#include <string>

#include "Game/Framework/GameScripts.h"
// The shell's plug-ins are native entries that script code binds by name, as the script API binds
// the engine's functions: script-level code reaches what lies below it only through internal calls.
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::WebViewWindow, Game::kGameImage, "", "WebViewWindow")
{
    MANAGED_FIELD(PageLoaded).Private();
    MANAGED_FIELD(IsCreated).Private();
    MANAGED_STATIC_FIELD(LoadFinished);
    MANAGED_METHOD(add_LoadFinished);
    MANAGED_METHOD(remove_LoadFinished);
    MANAGED_METHOD(get_PageLoaded);
    MANAGED_METHOD(get_IsCreated);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(Destroy);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(LoadUrl);
    // The shell reports by message, so these two must stay registered under the names it sends.
    MANAGED_METHOD(PageLoadSuccess);
    MANAGED_METHOD(PageLoadFailure);
    MANAGED_METHOD(Awake);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Only the address matters: it is the target that the built-in handler is made with.
const int kEmptyLoadTarget = 0;

// The text must spell out the same parameters as the C++ signature, System.Single for float,
// because the entry is bound by that text.
const InternalCall<void(managed::String*, float, float, float, float)> s_WebViewCreate(
    "ShellPlugins::WebViewCreate(System.String,System.Single,System.Single,System.Single,System.Single)");
const InternalCall<void()> s_WebViewShow("ShellPlugins::WebViewShow()");
const InternalCall<void()> s_WebViewHide("ShellPlugins::WebViewHide()");
const InternalCall<void(managed::String*)> s_WebViewLoadUrl("ShellPlugins::WebViewLoadUrl(System.String)");
const InternalCall<void()> s_WebViewDestroy("ShellPlugins::WebViewDestroy()");

bool StartsWithIgnoringCase(const std::string& text, const char* prefix)
{
    // The cast keeps tolower defined for bytes above 127, which a signed char holds as negative
    // numbers.
    for (size_t i = 0; prefix[i] != '\0'; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
}  // namespace

Ref<WebViewLoadHandler> WebViewWindow::LoadFinished;

Ref<WebViewLoadHandler> WebViewWindow::EmptyLoadHandler()
{
    // Made once, then put into LoadFinished whenever that is null, so Combine and Remove start
    // from a real handler.
    static Ref<WebViewLoadHandler> empty = WebViewLoadHandler::FromCallable(&kEmptyLoadTarget, [](bool, Ref<String>) {});
    if (!LoadFinished)
        LoadFinished = empty;
    return empty;
}

void WebViewWindow::add_LoadFinished(Ref<WebViewLoadHandler> handler)
{
    EmptyLoadHandler();
    LoadFinished = WebViewLoadHandler::Combine(LoadFinished, handler);
}

void WebViewWindow::remove_LoadFinished(Ref<WebViewLoadHandler> handler)
{
    EmptyLoadHandler();
    LoadFinished = WebViewLoadHandler::Remove(LoadFinished, handler);
}

void WebViewWindow::RaiseLoadFinished(bool success, Ref<String> text)
{
    EmptyLoadHandler();
    // The local reference keeps the handlers alive while they run, even if one of them
    // unsubscribes and so replaces LoadFinished.
    if (Ref<WebViewLoadHandler> handlers = LoadFinished)
        handlers->Invoke(success, std::move(text));
}

void WebViewWindow::Create(float top, float left, float width, float height)
{
    if (ZelvoEngine::Application::get_isEditor())
        return;
    std::string name = get_gameObject()->get_name()->ToUtf8();
    // Searches again after each cut, so a copy of a copy loses both marks: "Web(Clone)(Clone)"
    // becomes "Web".
    for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
        name.erase(at, std::char_traits<char>::length(kCloneSuffix));
    s_WebViewCreate(String::FromUtf8(name).Get(), top, left, width, height);
    PageLoaded = false;
    IsCreated = true;
}

void WebViewWindow::Destroy()
{
    if (ZelvoEngine::Application::get_isEditor())
        return;
    s_WebViewDestroy();
    PageLoaded = false;
    IsCreated = false;
}

void WebViewWindow::Show()
{
    if (ZelvoEngine::Application::get_isEditor())
        return;
    s_WebViewShow();
}

void WebViewWindow::Hide()
{
    if (ZelvoEngine::Application::get_isEditor())
        return;
    s_WebViewHide();
}

bool WebViewWindow::IsLoadableUrl(const Ref<String>& url)
{
    if (!url)
        return false;
    const std::string text = url->ToUtf8();
    for (const char* scheme : {"http://", "https://"})
        if (StartsWithIgnoringCase(text, scheme) && text.size() > std::char_traits<char>::length(scheme))
            return true;
    return false;
}

void WebViewWindow::LoadUrl(Ref<String> url)
{
    if (ZelvoEngine::Application::get_isEditor())
        return;
    // The editor check comes before this one, so a refused URL logs nothing there.
    if (!IsLoadableUrl(url))
    {
        ZelvoEngine::Debug::LogError(String::FromUtf8("The web view loads only http and https pages, not '" +
                                                      (url ? url->ToUtf8() : std::string("null")) + "'."));
        return;
    }
    s_WebViewLoadUrl(url.Get());
}

void WebViewWindow::PageLoadSuccess(Ref<String> title)
{
    // Set before the event is raised, so a handler that reads PageLoaded sees the new value.
    PageLoaded = true;
    RaiseLoadFinished(true, std::move(title));
}

void WebViewWindow::PageLoadFailure(Ref<String> error)
{
    PageLoaded = false;
    RaiseLoadFinished(false, std::move(error));
}

void WebViewWindow::Awake() { SetPersistentInstance(); }
}  // namespace Game
