#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/SDL/SDLLibrary.h"

namespace
{
bool LoadedInProcess()
{
    void* handle = dlopen(sdl::kLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

// What a fresh process sees of the library through a sequence of calls.
std::string DescribeFirstCalls()
{
    std::string seen = LoadedInProcess() || sdl::IsLibraryLoaded() ? "loaded at start" : "not loaded at start";
    const bool initBeforeLoad = SDL_WasInit(SDL_INIT_EVERYTHING) != 0;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    SDL_Quit();
    seen += initBeforeLoad ? ", started before loading" : "";
    seen += LoadedInProcess() ? ", loaded by asking or stopping" : ", not loaded by asking or stopping";
    seen += SDL_GetPerformanceFrequency() > 0 ? ", clock runs" : ", no clock";
    seen += LoadedInProcess() && sdl::IsLibraryLoaded() ? ", loaded by a call" : ", not loaded by a call";
    // A function SDL exports that the engine never calls is not in the global scope.
    seen += dlsym(RTLD_DEFAULT, "SDL_CreateRGBSurface") == nullptr ? ", kept local" : ", global";
    seen += SDL_InitSubSystem(SDL_INIT_EVENTS) == 0 && SDL_WasInit(SDL_INIT_EVENTS) != 0 ? ", events start" : ", events fail";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    seen += SDL_WasInit(SDL_INIT_EVENTS) == 0 ? ", events stop" : ", events still running";
    return seen;
}

TEST(SDLLibrary, OpensOnTheFirstCallThatNeedsItAndStaysOutOfTheGlobalScope)
{
    // Only a new process shows the library before any call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "%s\n", DescribeFirstCalls().c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "not loaded at start, not loaded by asking or stopping, clock runs, loaded by a call, kept local, events "
        "start, events stop\n");
}
}  // namespace
