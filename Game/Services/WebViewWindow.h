#pragma once
// WebViewWindow: a web page in the shell's native view over the game. Script code creates the view
// with a frame, loads http or https URLs (anything else is refused with an error), shows, hides and
// destroys it; the shell reports each load's end by message ("PageLoadSuccess" with the page title,
// "PageLoadFailure" with the error), which becomes the static LoadFinished event. Nothing native
// happens in the editor.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
using WebViewLoadHandler = managed::Delegate<void(bool, managed::Ref<managed::String>)>;

class WebViewWindow : public SingletonBehaviour<WebViewWindow>
{
    MANAGED_CLASS(WebViewWindow, SingletonBehaviour<WebViewWindow>)
public:
    // Removed from the object's name, so a copy is addressed as the original.
    static constexpr const char* kCloneSuffix = "(Clone)";

    bool PageLoaded = false;
    bool IsCreated = false;

    static managed::Ref<WebViewLoadHandler> LoadFinished;
    // The built-in handler that does nothing, installed on the class's first use.
    static managed::Ref<WebViewLoadHandler> EmptyLoadHandler();
    static void add_LoadFinished(managed::Ref<WebViewLoadHandler> handler);
    static void remove_LoadFinished(managed::Ref<WebViewLoadHandler> handler);

    bool get_PageLoaded() { return PageLoaded; }
    bool get_IsCreated() { return IsCreated; }

    void Create(float top, float left, float width, float height);
    void Destroy();
    static void Show();
    static void Hide();
    static void LoadUrl(managed::Ref<managed::String> url);
    // Whether LoadUrl passes the URL on: http or https with a host.
    static bool IsLoadableUrl(const managed::Ref<managed::String>& url);

    void PageLoadSuccess(managed::Ref<managed::String> title);
    void PageLoadFailure(managed::Ref<managed::String> error);
    void Awake();

private:
    static void RaiseLoadFinished(bool success, managed::Ref<managed::String> text);
};
}  // namespace Game
