#include "ScriptApi/Platform/Application.h"

#include <atomic>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"

namespace
{
const InternalCall<bool()> s_ApplicationGetIsEditor("ZelvoEngine.Application::get_isEditor()");
const InternalCall<bool()> s_ApplicationGetIsPlaying("ZelvoEngine.Application::get_isPlaying()");
const InternalCall<int32_t()> s_ApplicationGetPlatform("ZelvoEngine.Application::get_platform()");
const InternalCall<managed::Ref<managed::String>()> s_ApplicationGetPersistentDataPath(
    "ZelvoEngine.Application::get_persistentDataPath()");
const InternalCall<int32_t()> s_ApplicationGetTargetFrameRate("ZelvoEngine.Application::get_targetFrameRate()");
const InternalCall<void(int32_t)> s_ApplicationSetTargetFrameRate(
    "ZelvoEngine.Application::set_targetFrameRate(System.Int32)");
const InternalCall<int32_t()> s_ApplicationGetSystemLanguage("ZelvoEngine.Application::get_systemLanguage()");
const InternalCall<void(bool, bool)> s_ApplicationSetLogCallbackDefined(
    "ZelvoEngine.Application::SetLogCallbackDefined(System.Boolean,System.Boolean)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Application, ZelvoEngine::kEngineImage, "ZelvoEngine", "Application")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(s_LogHandler).Private();
    MANAGED_METHOD(get_isEditor);
    MANAGED_METHOD(get_isPlaying);
    MANAGED_METHOD(get_platform);
    MANAGED_METHOD(get_persistentDataPath);
    MANAGED_METHOD(get_targetFrameRate);
    MANAGED_METHOD(set_targetFrameRate);
    MANAGED_METHOD(get_systemLanguage);
    MANAGED_METHOD(SetLogHandler);
    MANAGED_METHOD(CallLogCallback);
    MANAGED_METHOD(SetLogCallbackDefined);
}

namespace ZelvoEngine
{
managed::Ref<Application::LogHandler> Application::s_LogHandler;

bool Application::get_isEditor() { return s_ApplicationGetIsEditor(); }
bool Application::get_isPlaying() { return s_ApplicationGetIsPlaying(); }
int32_t Application::get_platform() { return s_ApplicationGetPlatform(); }
managed::Ref<managed::String> Application::get_persistentDataPath() { return s_ApplicationGetPersistentDataPath(); }
int32_t Application::get_targetFrameRate() { return s_ApplicationGetTargetFrameRate(); }
void Application::set_targetFrameRate(int32_t value) { s_ApplicationSetTargetFrameRate(value); }
int32_t Application::get_systemLanguage() { return s_ApplicationGetSystemLanguage(); }

void Application::SetLogHandler(managed::Ref<LogHandler> handler)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const bool defined = !handler.IsNull();
    s_LogHandler = std::move(handler);
    SetLogCallbackDefined(defined, false);
}

void Application::CallLogCallback(managed::Ref<managed::String> message, managed::Ref<managed::String> stackTrace,
                                  int32_t type)
{
    managed::Ref<LogHandler> handler = s_LogHandler;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!handler.IsNull())
        handler->Invoke(std::move(message), std::move(stackTrace), type);
}

void Application::SetLogCallbackDefined(bool defined, bool threaded) { s_ApplicationSetLogCallbackDefined(defined, threaded); }
}  // namespace ZelvoEngine
