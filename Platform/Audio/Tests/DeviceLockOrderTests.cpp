// The mixer's lock and the SDL device's lock are taken in one order only. The device's thread
// holds the device's lock while its callback takes the mixer's to pull a block, so the calls into
// SDL that take the device's lock (open, start, close) must come without the mixer's lock held.
// This program stands in for those three SDL calls: each checks, for the system under watch,
// that another thread can take the mixer's lock at that moment, then passes the call on to SDL.

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Audio/System.h"

namespace
{
std::atomic<audiokit::System*> g_Watched{nullptr};
std::atomic<int> g_DeviceCalls{0};
std::atomic<int> g_DeviceCallsUnderMixerLock{0};
std::atomic<int> g_Pulls{0};
std::atomic<SDL_AudioCallback> g_MixerPull{nullptr};
std::mutex g_ProbesMutex;
std::vector<std::thread> g_Probes;

// A call that takes the mixer's lock, on a thread of its own, ends within the time-out unless the
// calling thread holds that lock (the probe then ends once the lock is let go; joined later).
void CheckMixerLockIsFree()
{
    audiokit::System* system = g_Watched.load();
    if (system == nullptr)
        return;
    g_DeviceCalls++;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread probe([system, done] {
        int output = 0;
        system->getOutput(&output);
        done->set_value();
    });
    if (ended.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        g_DeviceCallsUnderMixerLock++;
    std::lock_guard<std::mutex> lock(g_ProbesMutex);
    g_Probes.push_back(std::move(probe));
}

void JoinProbes()
{
    std::lock_guard<std::mutex> lock(g_ProbesMutex);
    for (std::thread& probe : g_Probes)
        probe.join();
    g_Probes.clear();
}

// Runs on the device's thread with the device's lock held, as SDL calls every callback.
void SDLCALL CountedPull(void* userData, Uint8* stream, int bytes)
{
    g_Pulls++;
    g_MixerPull.load()(userData, stream, bytes);
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int isCapture, const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowedChanges)
{
    static const auto next = Next<decltype(&SDL_OpenAudioDevice)>("SDL_OpenAudioDevice");
    CheckMixerLockIsFree();
    if (g_Watched.load() == nullptr || desired == nullptr)
        return next(device, isCapture, desired, obtained, allowedChanges);
    SDL_AudioSpec counted = *desired;
    g_MixerPull = desired->callback;
    counted.callback = CountedPull;
    return next(device, isCapture, &counted, obtained, allowedChanges);
}

extern "C" void SDL_PauseAudioDevice(SDL_AudioDeviceID device, int pauseOn)
{
    static const auto next = Next<decltype(&SDL_PauseAudioDevice)>("SDL_PauseAudioDevice");
    CheckMixerLockIsFree();
    next(device, pauseOn);
}

extern "C" void SDL_CloseAudioDevice(SDL_AudioDeviceID device)
{
    static const auto next = Next<decltype(&SDL_CloseAudioDevice)>("SDL_CloseAudioDevice");
    CheckMixerLockIsFree();
    next(device);
}

namespace
{
using namespace audiokit;

TEST(AudioKitLockOrder, TheDeviceIsOpenedStartedAndClosedWithoutTheMixersLockWhileItsThreadPulls)
{
    // SDL2's dummy driver stands for a device: its thread pulls blocks as a sound card's would.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_DeviceCalls = 0;
    g_DeviceCallsUnderMixerLock = 0;
    g_Pulls = 0;
    auto system = CreateSoftwareSystem();
    g_Watched = system.get();
    ASSERT_EQ(kOk, system->setOutput(kOutputSDL));
    ASSERT_EQ(kOk, system->init(8, kInitNormal, nullptr));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_Pulls.load() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_GE(g_Pulls.load(), 4) << "the device's thread pulls blocks through the mixer";
    EXPECT_EQ(kOk, system->release());
    g_Watched = nullptr;
    JoinProbes();
    EXPECT_EQ(g_DeviceCalls.load(), 3) << "open, start and close";
    EXPECT_EQ(g_DeviceCallsUnderMixerLock.load(), 0);
    unsetenv("SDL_AUDIODRIVER");
}
}  // namespace
