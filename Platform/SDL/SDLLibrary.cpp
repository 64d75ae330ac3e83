#include "Platform/SDL/SDLLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace sdl
{
const char* const kLibraryName = "libSDL2-2.0.so.0";

namespace
{
std::atomic<void*> g_Library{nullptr};
std::once_flag g_Opened;
std::string g_OpenError;

// The library, opened by the first call that needs it; null (with the reason kept) when it cannot be.
void* Library()
{
    std::call_once(g_Opened, [] {
        void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
        {
            const char* reason = dlerror();
            g_OpenError = std::string("cannot load ") + kLibraryName + ": " + (reason != nullptr ? reason : "unknown error");
        }
        g_Library.store(library, std::memory_order_release);
    });
    return g_Library.load(std::memory_order_acquire);
}

// An entry point with nothing to do without the library ends the program, as a missing linked
// library would have at start.
void* Entry(const char* name)
{
    void* library = Library();
    void* entry = library != nullptr ? dlsym(library, name) : nullptr;
    if (entry == nullptr)
    {
        std::fprintf(stderr, "%s\n", library == nullptr ? g_OpenError.c_str()
                                                         : (std::string(kLibraryName) + " has no " + name).c_str());
        std::abort();
    }
    return entry;
}
}  // namespace

bool IsLibraryLoaded() { return g_Library.load(std::memory_order_acquire) != nullptr; }
}  // namespace sdl

// Each entry point finds its function in the library once. They are weak, so that a program (a test
// watching the calls) may define one of its own in front of the library's.
#define SDL_WEAK extern "C" __attribute__((weak))
#define OPENED_SDL_FUNCTION(Name) static const auto function = reinterpret_cast<decltype(&Name)>(sdl::Entry(#Name))
#define SDL_ENTRY(Result, Name, Parameters, Arguments) \
    SDL_WEAK Result SDLCALL Name Parameters            \
    {                                                  \
        OPENED_SDL_FUNCTION(Name);                     \
        return function Arguments;                     \
    }

// Starting a part of SDL reports a library that cannot be opened as SDL reports its own failures.
SDL_WEAK int SDLCALL SDL_Init(Uint32 flags)
{
    if (sdl::Library() == nullptr)
        return -1;
    OPENED_SDL_FUNCTION(SDL_Init);
    return function(flags);
}

SDL_WEAK int SDLCALL SDL_InitSubSystem(Uint32 flags)
{
    if (sdl::Library() == nullptr)
        return -1;
    OPENED_SDL_FUNCTION(SDL_InitSubSystem);
    return function(flags);
}

SDL_WEAK const char* SDLCALL SDL_GetError(void)
{
    if (sdl::Library() == nullptr)
        return sdl::g_OpenError.c_str();
    OPENED_SDL_FUNCTION(SDL_GetError);
    return function();
}

// Nothing was started before the library is open: asking or stopping does not open it.
SDL_WEAK Uint32 SDLCALL SDL_WasInit(Uint32 flags)
{
    if (!sdl::IsLibraryLoaded())
        return 0;
    OPENED_SDL_FUNCTION(SDL_WasInit);
    return function(flags);
}

SDL_WEAK void SDLCALL SDL_QuitSubSystem(Uint32 flags)
{
    if (!sdl::IsLibraryLoaded())
        return;
    OPENED_SDL_FUNCTION(SDL_QuitSubSystem);
    function(flags);
}

SDL_WEAK void SDLCALL SDL_Quit(void)
{
    if (!sdl::IsLibraryLoaded())
        return;
    OPENED_SDL_FUNCTION(SDL_Quit);
    function();
}

// Audio
SDL_ENTRY(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture))
SDL_ENTRY(SDL_AudioDeviceID, SDL_OpenAudioDevice,
          (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes),
          (device, iscapture, desired, obtained, allowed_changes))
SDL_ENTRY(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_ENTRY(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))

// Windows, the screen saver and text input
SDL_ENTRY(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
          (title, x, y, w, h, flags))
SDL_ENTRY(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_ENTRY(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_ENTRY(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
SDL_ENTRY(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
SDL_ENTRY(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
SDL_ENTRY(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
SDL_ENTRY(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info))
SDL_ENTRY(int, SDL_GetDesktopDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))
SDL_ENTRY(void, SDL_DisableScreenSaver, (void), ())
SDL_ENTRY(void, SDL_EnableScreenSaver, (void), ())
SDL_ENTRY(int, SDL_ShowMessageBox, (const SDL_MessageBoxData* messageboxdata, int* buttonid),
          (messageboxdata, buttonid))
SDL_ENTRY(void, SDL_StartTextInput, (void), ())
SDL_ENTRY(void, SDL_StopTextInput, (void), ())
SDL_ENTRY(SDL_bool, SDL_IsTextInputActive, (void), ())
SDL_ENTRY(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))

// Events, the mouse and the clock
SDL_ENTRY(int, SDL_PollEvent, (SDL_Event * event), (event))
SDL_ENTRY(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))
SDL_ENTRY(int, SDL_PushEvent, (SDL_Event * event), (event))
SDL_ENTRY(Uint32, SDL_RegisterEvents, (int numevents), (numevents))
SDL_ENTRY(Uint8, SDL_EventState, (Uint32 type, int state), (type, state))
SDL_ENTRY(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
SDL_ENTRY(Uint64, SDL_GetPerformanceCounter, (void), ())
SDL_ENTRY(Uint64, SDL_GetPerformanceFrequency, (void), ())

// Game controllers
SDL_ENTRY(int, SDL_NumJoysticks, (void), ())
SDL_ENTRY(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
SDL_ENTRY(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int device_index), (device_index))
SDL_ENTRY(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
SDL_ENTRY(void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller))
SDL_ENTRY(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * gamecontroller), (gamecontroller))
SDL_ENTRY(void, SDL_GameControllerUpdate, (void), ())
SDL_ENTRY(SDL_bool, SDL_GameControllerHasAxis, (SDL_GameController * gamecontroller, SDL_GameControllerAxis axis),
          (gamecontroller, axis))
SDL_ENTRY(Sint16, SDL_GameControllerGetAxis, (SDL_GameController * gamecontroller, SDL_GameControllerAxis axis),
          (gamecontroller, axis))
SDL_ENTRY(Uint8, SDL_GameControllerGetButton,
          (SDL_GameController * gamecontroller, SDL_GameControllerButton button), (gamecontroller, button))

// Sensors
SDL_ENTRY(int, SDL_NumSensors, (void), ())
SDL_ENTRY(SDL_SensorType, SDL_SensorGetDeviceType, (int device_index), (device_index))
SDL_ENTRY(SDL_Sensor*, SDL_SensorOpen, (int device_index), (device_index))
SDL_ENTRY(void, SDL_SensorClose, (SDL_Sensor * sensor), (sensor))
SDL_ENTRY(int, SDL_SensorGetData, (SDL_Sensor * sensor, float* data, int num_values), (sensor, data, num_values))
SDL_ENTRY(void, SDL_SensorUpdate, (void), ())
SDL_ENTRY(void, SDL_LockSensors, (void), ())
SDL_ENTRY(void, SDL_UnlockSensors, (void), ())
