/*
 * Keeps one connection per screen and fans the start, end and present of a frame out to those that
 * have a surface, with Metal or OpenGL ES helpers picked by the kind of surface record. Steps done
 * once per frame follow the selected rendering API instead. The display queries look a screen up
 * without creating the manager, build its view and buffers on demand, and only then read the
 * surface. When a screen connects or disconnects, the list changes first and the script side is
 * then sent a new array of screens.
 */
#include "Classes/Zelvo/DisplayManager.h"

#include <GLES2/gl2.h>

#include "Classes/DeferredPlatformEvents.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/GLESContextHooks.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellAssert.h"
#include "Classes/UI/ViewPresenter.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Platform/GLES/Context.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Platform/Managed/Managed.h"
#include "Platform/UIKit/Screen.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// Made by Initialize or Instance, whichever runs first, so an Instance call ahead of Initialize
// makes Initialize report its assertion.
std::unique_ptr<DisplayManager> g_Manager;

// Asking Exists first keeps a mere query from creating the manager through Instance; without a
// manager the answer is null, as for an unknown screen.
DisplayConnection* ConnectionOf(uikit::Screen* screen)
{
    return DisplayManager::Exists() ? DisplayManager::Instance().GetDisplay(screen) : nullptr;
}

// Cameras that drew into a screen's buffers go back to the back buffer when the screen goes.
void ResetCamerasTargetingDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    glFinish();
    std::vector<int> cameras;
    Object::FindInstanceIDsOfType(kCameraClassID, &cameras, false);
    for (int instanceID : cameras)
    {
        auto* camera = static_cast<Camera*>(Object::IDToPointer(instanceID));
        if (camera == nullptr)
            continue;
        // One match, colour or depth, is enough to send the camera back; of the colour targets
        // only number 0 is compared.
        if (camera->GetColorTargetSurface(0) == color || camera->GetDepthTargetSurface() == depth)
            camera->SetTargetTexture(nullptr);
    }
}
}  // namespace

void DisplayManager::Initialize()
{
    if (g_Manager)
    {
        ReportShellAssertion("+[DisplayManager Initialize]", "Classes/Zelvo/DisplayManager", 389,
                             "[DisplayManager Initialize] called after creating handler");
        return;
    }
    g_Manager = std::make_unique<DisplayManager>();
}

DisplayManager& DisplayManager::Instance()
{
    if (!g_Manager)
        g_Manager = std::make_unique<DisplayManager>();
    return *g_Manager;
}

bool DisplayManager::Exists() { return g_Manager != nullptr; }

void DisplayManager::Destroy()
{
    // The pointer is emptied before the manager is deleted, so Exists is already false while the
    // connections are destroyed, and GetMainContextGLES answers null. The context hooks are reset
    // only after the connections are gone.
    g_Manager.reset();
    ResetGLESContextHooks();
}

// When Initialize or Instance builds the manager, g_Manager is assigned only after this
// constructor returns. Code reached from here must not call Instance, which would still find no
// manager and start building another.
DisplayManager::DisplayManager()
{
    for (uikit::Screen* screen : uikit::Screen::GetScreens())
        RegisterScreen(screen);
    if (m_Connections.empty())
        RegisterScreen(&uikit::Screen::Main());
    // Looked up by screen and not by position, so the main screen need not be listed first.
    m_MainDisplay = GetDisplay(&uikit::Screen::Main());
}

DisplayConnection* DisplayManager::GetDisplay(uikit::Screen* screen) const
{
    for (const Entry& entry : m_Connections)
        if (entry.screen == screen)
            return entry.connection.get();
    return nullptr;
}

void DisplayManager::RegisterScreen(uikit::Screen* screen)
{
    auto connection = std::make_unique<DisplayConnection>(screen);
    for (Entry& entry : m_Connections)
    {
        if (entry.screen != screen)
            continue;
        // The main pointer moves to the new connection before the assignment below destroys the
        // old one; otherwise it would be left dangling.
        if (m_MainDisplay == entry.connection.get())
            m_MainDisplay = connection.get();
        entry.connection = std::move(connection);
        return;
    }
    m_Connections.push_back(Entry{screen, std::move(connection)});
}

// The visitor must not register or remove a screen, since that changes the vector being walked.
// Connections without a surface are passed over, so a visitor can count on GetSurface being
// non-null.
void DisplayManager::EnumerateDisplays(const std::function<void(DisplayConnection&)>& visit)
{
    for (Entry& entry : m_Connections)
        if (entry.connection->GetSurface() != nullptr)
            visit(*entry.connection);
}

namespace
{
// Serves the work done once per frame; work on a single display asks whether that display has a
// Metal record.
bool RendersThroughMetal() { return ZelvoSelectedRenderingAPI() == kAPIMetal; }
}  // namespace

void DisplayManager::PrepareFrameRendering()
{
    if (RendersThroughMetal())
        BindMainBuffersForFrameMTL();
    else
        BindMainBuffersForFrameGLES();
    // A render thread presents: the views it draws then are read here, on the main thread.
    if (!RendersThroughMetal() && GetGfxThreadingMode() == kGfxThreadingModeThreaded)
        ViewPresenter::Instance().GatherForRenderThread();
}

void DisplayManager::StartFrameRendering()
{
    EnumerateDisplays([](DisplayConnection& display) {
        if (display.GetSurfaceMTL() != nullptr)
            BeginDisplayFrameMTL(display.GetSurfaceMTL());
        else
            BeginDisplayFrameGLES(display.GetSurfaceGLES());
    });
}

void DisplayManager::TeardownRendering()
{
    EnumerateDisplays([](DisplayConnection& display) {
        if (display.GetSurfaceMTL() != nullptr)
            EndDisplayFrameMTL(display.GetSurfaceMTL());
        else
            EndDisplayFrameGLES(display.GetSurfaceGLES());
    });
    // Runs after the displays have ended their own frames, and once even when no display has a
    // surface.
    if (RendersThroughMetal())
        FinishFrameMTL();
    else
        FinishFrameGLES();
}

void DisplayManager::Present()
{
    EnumerateDisplays([](DisplayConnection& display) { display.Present(); });
}

void DisplayManager::ScreenDidConnect(uikit::Screen* screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInZelvo();
}

void DisplayManager::ScreenDidDisconnect(uikit::Screen* screen)
{
    for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
    {
        if (it->screen != screen)
            continue;
        // The cameras must let go while the connection still exists, because the two buffer
        // pointers are read from its surface record, which goes with it.
        if (ZelvoDisplaySurfaceGLES* surface = it->connection->GetSurfaceGLES())
            ResetCamerasTargetingDisplay(surface->engineColorBuffer, surface->engineDepthBuffer);
        if (m_MainDisplay == it->connection.get())
            m_MainDisplay = nullptr;
        // Destroys the connection and invalidates the iterator, so the loop has to end here.
        m_Connections.erase(it);
        break;
    }
    UpdateDisplayListInZelvo();
}

void DisplayManager::UpdateDisplayListInZelvo() { UpdateDisplayListInEngine(); }

void DisplayManager::ReleaseEngineWrappers()
{
    EnumerateDisplays([](DisplayConnection& display) {
        if (display.GetSurfaceMTL() != nullptr)
            ReleaseEngineWrappersMTL(display.GetSurfaceMTL());
        else
            ReleaseEngineWrappersGLES(display.GetSurfaceGLES());
    });
}

// ---- the engine's display functions ----

int GetDisplayCount() { return DisplayManager::Exists() ? DisplayManager::Instance().GetDisplayCount() : 0; }

bool IsDisplayAvailable(uikit::Screen* screen) { return ConnectionOf(screen) != nullptr; }

// The surface is fetched after EnsureDisplayReady because that call may be what creates it. Either
// output pointer may be null, and the numbers come from systemWidth and systemHeight, not from
// targetWidth and targetHeight.
void GetDisplayRenderingSize(uikit::Screen* screen, int* width, int* height)
{
    DisplayConnection* connection = ConnectionOf(screen);
    EnsureDisplayReady(connection);
    ZelvoDisplaySurfaceBase* surface = connection != nullptr ? connection->GetSurface() : nullptr;
    if (width != nullptr)
        *width = surface != nullptr ? static_cast<int>(surface->systemWidth) : 0;
    if (height != nullptr)
        *height = surface != nullptr ? static_cast<int>(surface->systemHeight) : 0;
}

void GetDisplayRenderBuffers(uikit::Screen* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    DisplayConnection* connection = ConnectionOf(screen);
    EnsureDisplayReady(connection);
    ZelvoDisplaySurfaceBase* surface = connection != nullptr ? connection->GetSurface() : nullptr;
    if (color != nullptr)
        *color = surface != nullptr ? surface->engineColorBuffer : nullptr;
    if (depth != nullptr)
        *depth = surface != nullptr ? surface->engineDepthBuffer : nullptr;
}

void SetDisplayRenderingResolution(uikit::Screen* screen, int width, int height)
{
    DisplayConnection* connection = ConnectionOf(screen);
    if (connection == nullptr)
        return;
    EnsureDisplayReady(connection);
    // The main display's request goes through RequestMainRenderingResolution; for another display
    // the connection itself takes the request.
    if (connection == DisplayManager::Instance().GetMainDisplay())
        RequestMainRenderingResolution(width, height);
    else
        connection->RequestRenderingResolution(uikit::Size{static_cast<double>(width), static_cast<double>(height)});
}

// Returns early only when the surface record and its screen buffers both exist, since a record can
// be there without buffers. On a display that is ready, a repeated call costs just these checks.
void EnsureDisplayReady(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    if (connection->GetView() == nullptr)
        connection->CreateView(true);
    if (connection->GetSurface() != nullptr && connection->HasScreenBuffers())
        return;
    RenderingSurfaceParams params;
    params.msaaSampleCount = 0;
    // With -1 by -1 the surface is built at the screen's own size, and the sample count of 0
    // leaves out multisampling.
    params.renderW = -1;
    params.renderH = -1;
    params.use32bitColor = Use32BitDisplayBuffer();
    params.use24bitDepth = Use24BitDepthBuffer();
    params.useCVTextureCache = false;
    connection->RecreateSurface(params);
    // Whichever display was rebuilt, the main display's context is made current afterwards, and
    // the main display's frame is begun again if it renders through OpenGL ES.
    gles::Context::SetCurrent(GetMainContextGLES());
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    if (main != nullptr && main->GetSurface() != nullptr && main->GetSurfaceMTL() == nullptr)
        BeginDisplayFrameGLES(main->GetSurfaceGLES());
}

gles::Context* GetMainContextGLES()
{
    // Calling Instance without this test would create a manager just to answer null or a context.
    if (!DisplayManager::Exists())
        return nullptr;
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    ZelvoDisplaySurfaceGLES* surface = main != nullptr ? main->GetSurfaceGLES() : nullptr;
    return surface != nullptr ? surface->context.get() : nullptr;
}

void StartFrameRendering() { DisplayManager::Instance().StartFrameRendering(); }

int ActivateDisplay() { return 0; }

void UpdateDisplayListInEngine()
{
    // Posted ahead of the checks, so the event goes out even when a scripting image or the manager
    // is absent.
    PostDisplaysUpdatedEvent();
    managed::Image* engineImage = GetEngineImage();
    managed::Image* corlib = GetCorlibImage();
    if (engineImage == nullptr || corlib == nullptr || !DisplayManager::Exists())
        return;
    managed::Class* display = ScriptingClassFromName(engineImage, "ZelvoEngine", "Display");
    managed::Class* intPtr = ScriptingClassFromName(corlib, "System", "IntPtr");
    ScriptingMethodRef recreate =
        display != nullptr ? ScriptingFindMethod(display, "RecreateDisplayList", 1, kScriptingMethodStaticOnly)
                           : ScriptingMethodRef();
    if (intPtr == nullptr || !recreate)
        return;
    const std::vector<uikit::Screen*> screens = uikit::Screen::GetScreens();
    // Keeps the platform's order and drops screens without a connection: of three screens where
    // the second has none, the script receives two entries, the first and the third.
    std::vector<uikit::Screen*> connected;
    for (uikit::Screen* screen : screens)
        if (IsDisplayAvailable(screen))
            connected.push_back(screen);
    managed::Ref<managed::ArrayBase> list =
        CreateScriptingArray(intPtr, sizeof(void*), static_cast<int>(connected.size()));
    // Each slot holds the Screen pointer itself, the same key by which GetDisplay finds a
    // connection.
    for (size_t i = 0; i < connected.size(); ++i)
        *static_cast<void**>(ScriptingArrayElementPtr(list.Get(), static_cast<int>(i), sizeof(void*))) = connected[i];
    void* arguments[] = {list.Get()};
    managed::Ref<managed::Exception> exception;
    ScriptingInvokeMethod(recreate, nullptr, arguments, &exception, 0);
    // A script exception is logged and goes no further, so ScreenDidConnect and
    // ScreenDidDisconnect return normally.
    if (exception)
        LogScriptingException(exception.Get(), 0);
}
