#pragma once
// ZelvoEngine.Application: the running program as script code sees it: platform, paths, the frame
// rate target, the system language and the hook through which script code receives the engine's log
// messages. Members are internal calls except the log handler, which the engine calls by name.
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class Application final : public managed::Object
{
    MANAGED_CLASS(Application, managed::Object)
public:
    // Message text, stack trace and log type (0 error, 1 assertion, 2 warning, 3 message, 4 exception).
    using LogHandler = managed::Delegate<void(managed::Ref<managed::String>, managed::Ref<managed::String>, int32_t)>;

    static managed::Ref<LogHandler> s_LogHandler;

    static bool get_isEditor();
    static bool get_isPlaying();
    // The runtime platform code (8 here).
    static int32_t get_platform();
    static managed::Ref<managed::String> get_persistentDataPath();
    static int32_t get_targetFrameRate();
    static void set_targetFrameRate(int32_t value);
    static int32_t get_systemLanguage();

    // Stores the handler and has the engine call CallLogCallback for the main thread's messages
    // while one is set.
    static void SetLogHandler(managed::Ref<LogHandler> handler);
    static void CallLogCallback(managed::Ref<managed::String> message, managed::Ref<managed::String> stackTrace,
                                int32_t type);
    static void SetLogCallbackDefined(bool defined, bool threaded);
};
}  // namespace ZelvoEngine
