#pragma once
// ZelvoEngine.Application: the running program as script code sees it: level loading, platform,
// paths, the frame rate target, the system language, reachability, quitting, opening URLs and the hook
// through which script code receives the engine's log messages. Members are internal calls except the
// level-loading forms and the log handler, which the engine calls by name.
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class AsyncOperation;
}

namespace ZelvoEngine
{
class Application final : public managed::Object
{
    MANAGED_CLASS(Application, managed::Object)
public:
    // Message text, stack trace and log type (0 error, 1 assertion, 2 warning, 3 message, 4 exception).
    using LogHandler = managed::Delegate<void(managed::Ref<managed::String>, managed::Ref<managed::String>, int32_t)>;

    static managed::Ref<LogHandler> s_LogHandler;

    static void Quit();
    static int32_t get_loadedLevel();
    static managed::Ref<managed::String> get_loadedLevelName();
    // Null when no level has the name (or index -1 and no name).
    static managed::Ref<AsyncOperation> LoadLevelAsync(managed::Ref<managed::String> name, int32_t index,
                                                       bool additive, bool mustCompleteNextFrame);
    static managed::Ref<AsyncOperation> LoadLevelAsync(managed::Ref<managed::String> name);
    static void LoadLevel(int32_t index);
    static bool get_isEditor();
    static bool get_isWebPlayer();
    static managed::Ref<managed::String> get_dataPath();
    static managed::Ref<managed::String> get_streamingAssetsPath();
    static managed::Ref<managed::String> get_temporaryCachePath();
    static void OpenURL(managed::Ref<managed::String> url);
    // 0 not reachable, 1 through the carrier's network, 2 through a local network.
    static int32_t get_internetReachability();
    static void ReplyToUserAuthorizationRequest(bool reply, bool remember);
    static void ReplyToUserAuthorizationRequest(bool reply);
    static int32_t GetUserAuthorizationRequestMode_Internal();
    static int32_t GetUserAuthorizationRequestMode();
    // For programs inside a web page; this one never is.
    static void CallHostFunction(managed::Ref<managed::String> functionName,
                                 managed::Ref<managed::Array<managed::Ref<managed::Object>>> args);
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

// The runtime's composite formatting, for the API classes' ToString texts.
class TextFormat final : public managed::Object
{
    MANAGED_CLASS(TextFormat, managed::Object)
public:
    static managed::Ref<managed::String> Format(managed::Ref<managed::String> format,
                                                managed::Ref<managed::Array<managed::Ref<managed::Object>>> args);
};

// This platform cannot load script code at run time: callers treat null as nothing loaded.
class CodeLoader final : public managed::Object
{
    MANAGED_CLASS(CodeLoader, managed::Object)
public:
    static managed::Ref<managed::Object> LoadSignedAssembly(managed::Ref<managed::Array<uint8_t>> code,
                                                            managed::Ref<managed::String> signature);
};
}  // namespace ZelvoEngine
