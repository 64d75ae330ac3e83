/*
 * Connects the script-visible Application class to the engine: nearly every method passes straight
 * through a call object bound to an engine function by its signature text. The registrations make
 * the methods known to the managed runtime under their script names. Logic of its own is found in
 * the level-loading forms, which all end in the four-argument LoadLevelAsync, and in the log hook,
 * where SetLogHandler stores a delegate that CallLogCallback later invokes. TextFormat and
 * CodeLoader are small helpers registered beside it.
 */
#include "ScriptApi/Platform/Application.h"

#include <atomic>
#include <vector>

#include "Runtime/Mono/InternalCalls.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace
{
using StringGetter = InternalCall<managed::Ref<managed::String>()>;
using LoadFull = managed::Ref<ZelvoEngine::AsyncOperation> (*)(managed::Ref<managed::String>, int32_t, bool, bool);
using LoadByName = managed::Ref<ZelvoEngine::AsyncOperation> (*)(managed::Ref<managed::String>);
using ReplyFull = void (*)(bool, bool);
using ReplyShort = void (*)(bool);

// The text is the key under which the engine function is looked up, so it has to agree exactly
// with the registered name, including the managed parameter types. The C++ type in the template
// has to describe that same function.
const InternalCall<void()> s_ApplicationQuit("ZelvoEngine.Application::Quit()");
const InternalCall<int32_t()> s_ApplicationGetLoadedLevel("ZelvoEngine.Application::get_loadedLevel()");
const StringGetter s_ApplicationGetLoadedLevelName("ZelvoEngine.Application::get_loadedLevelName()");
// The result is declared as a plain managed object; LoadLevelAsync narrows it to AsyncOperation.
// Strings cross this boundary as raw pointers.
const InternalCall<managed::Ref<managed::Object>(managed::String*, int32_t, bool, bool)> s_ApplicationLoadLevelAsync(
    "ZelvoEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)");
const InternalCall<bool()> s_ApplicationGetIsWebPlayer("ZelvoEngine.Application::get_isWebPlayer()");
const StringGetter s_ApplicationGetDataPath("ZelvoEngine.Application::get_dataPath()");
const StringGetter s_ApplicationGetStreamingAssetsPath("ZelvoEngine.Application::get_streamingAssetsPath()");
const StringGetter s_ApplicationGetTemporaryCachePath("ZelvoEngine.Application::get_temporaryCachePath()");
const InternalCall<void(managed::String*)> s_ApplicationOpenURL("ZelvoEngine.Application::OpenURL(System.String)");
const InternalCall<int32_t()> s_ApplicationGetInternetReachability("ZelvoEngine.Application::get_internetReachability()");
const InternalCall<void(bool, bool)> s_ApplicationReplyToUserAuthorizationRequest(
    "ZelvoEngine.Application::ReplyToUserAuthorizationRequest(System.Boolean,System.Boolean)");
const InternalCall<int32_t()> s_ApplicationGetUserAuthorizationRequestMode(
    "ZelvoEngine.Application::GetUserAuthorizationRequestMode_Internal()");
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
    // Abstract and sealed together are how the runtime marks a static class: script code can
    // neither create nor derive from it.
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(s_LogHandler).Private();
    MANAGED_METHOD(Quit);
    MANAGED_METHOD(get_loadedLevel);
    MANAGED_METHOD(get_loadedLevelName);
    // LoadLevelAsync has two forms, so the function pointer types LoadFull and LoadByName tell the
    // macro which one is meant. A change to either signature has to be made in its alias as well.
    MANAGED_METHOD_OVERLOAD(LoadLevelAsync, LoadFull);
    MANAGED_METHOD_OVERLOAD(LoadLevelAsync, LoadByName);
    MANAGED_METHOD(LoadLevel);
    MANAGED_METHOD(get_isEditor);
    MANAGED_METHOD(get_isWebPlayer);
    MANAGED_METHOD(get_dataPath);
    MANAGED_METHOD(get_streamingAssetsPath);
    MANAGED_METHOD(get_temporaryCachePath);
    MANAGED_METHOD(OpenURL);
    MANAGED_METHOD(get_internetReachability);
    // Picked by alias as above: ReplyFull is the form with two flags, ReplyShort the one with a
    // single flag.
    MANAGED_METHOD_OVERLOAD(ReplyToUserAuthorizationRequest, ReplyFull);
    MANAGED_METHOD_OVERLOAD(ReplyToUserAuthorizationRequest, ReplyShort);
    MANAGED_METHOD(GetUserAuthorizationRequestMode_Internal);
    MANAGED_METHOD(GetUserAuthorizationRequestMode);
    MANAGED_METHOD(CallHostFunction);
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

MANAGED_REGISTER(ZelvoEngine::TextFormat, ZelvoEngine::kEngineImage, "ZelvoEngine", "TextFormat")
{
    builder.Sealed();
    MANAGED_METHOD(Format);
}

MANAGED_REGISTER(ZelvoEngine::CodeLoader, ZelvoEngine::kEngineImage, "ZelvoEngine", "CodeLoader")
{
    builder.Sealed();
    MANAGED_METHOD(LoadSignedAssembly);
}

namespace ZelvoEngine
{
// Holds a reference to the delegate, which keeps it alive for as long as it is installed. It
// starts out null, meaning no handler.
managed::Ref<Application::LogHandler> Application::s_LogHandler;

void Application::Quit() { s_ApplicationQuit(); }
int32_t Application::get_loadedLevel() { return s_ApplicationGetLoadedLevel(); }
managed::Ref<managed::String> Application::get_loadedLevelName() { return s_ApplicationGetLoadedLevelName(); }

managed::Ref<AsyncOperation> Application::LoadLevelAsync(managed::Ref<managed::String> name, int32_t index,
                                                         bool additive, bool mustCompleteNextFrame)
{
    // The name parameter holds its reference until the call returns, so the raw pointer from Get
    // stays valid throughout.
    return managed::As<AsyncOperation>(s_ApplicationLoadLevelAsync(name.Get(), index, additive, mustCompleteNextFrame));
}

managed::Ref<AsyncOperation> Application::LoadLevelAsync(managed::Ref<managed::String> name)
{
    // Index -1 says that the name selects the level. The load is neither additive nor forced to
    // finish by the next frame.
    return LoadLevelAsync(std::move(name), -1, false, false);
}

// The reverse of the form by name: the name is null and the index decides. The load must complete
// in the next frame, and the AsyncOperation is dropped because the caller has nothing to wait for.
void Application::LoadLevel(int32_t index) { LoadLevelAsync(nullptr, index, false, true); }
bool Application::get_isWebPlayer() { return s_ApplicationGetIsWebPlayer(); }
managed::Ref<managed::String> Application::get_dataPath() { return s_ApplicationGetDataPath(); }
managed::Ref<managed::String> Application::get_streamingAssetsPath() { return s_ApplicationGetStreamingAssetsPath(); }
managed::Ref<managed::String> Application::get_temporaryCachePath() { return s_ApplicationGetTemporaryCachePath(); }
void Application::OpenURL(managed::Ref<managed::String> url) { s_ApplicationOpenURL(url.Get()); }
int32_t Application::get_internetReachability() { return s_ApplicationGetInternetReachability(); }

void Application::ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    s_ApplicationReplyToUserAuthorizationRequest(reply, remember);
}

// Leaves the answer unremembered by passing false for the second flag.
void Application::ReplyToUserAuthorizationRequest(bool reply) { ReplyToUserAuthorizationRequest(reply, false); }
int32_t Application::GetUserAuthorizationRequestMode_Internal() { return s_ApplicationGetUserAuthorizationRequestMode(); }
// Both names are registered, so scripts can reach the same value through either.
int32_t Application::GetUserAuthorizationRequestMode() { return GetUserAuthorizationRequestMode_Internal(); }
void Application::CallHostFunction(managed::Ref<managed::String>, managed::Ref<managed::Array<managed::Ref<managed::Object>>>) {}

managed::Ref<managed::String> TextFormat::Format(managed::Ref<managed::String> format,
                                                 managed::Ref<managed::Array<managed::Ref<managed::Object>>> args)
{
    // A null format is handed to managed::Format here, because the View call at the end needs a
    // real string.
    if (format.IsNull())
        return managed::Format(format);
    std::vector<managed::FormatArg> list;
    // A null argument array counts as no arguments.
    const int32_t count = args.IsNull() ? 0 : args->GetLength();
    for (int32_t i = 0; i < count; ++i)
        list.emplace_back((*args)[i]);
    // The extra entry makes sure that data() points at an element even when there are no
    // arguments. It is not counted: two arguments give a list of three and a count of 2, none
    // gives a list of one and a count of 0.
    list.emplace_back(nullptr);
    return managed::String::New(managed::FormatToUtf16(format->View(), list.data(), count));
}

managed::Ref<managed::Object> CodeLoader::LoadSignedAssembly(managed::Ref<managed::Array<uint8_t>>,
                                                             managed::Ref<managed::String>)
{
    return {};
}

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
    // Has to be read before the move on the next line, which takes the reference out of handler.
    const bool defined = !handler.IsNull();
    s_LogHandler = std::move(handler);
    // The engine is told after the field is written, so a message sent from then on finds the new
    // handler. When the handler is removed, a message that still comes in meets null and is
    // dropped. The second argument is false because messages of other threads are not asked for.
    SetLogCallbackDefined(defined, false);
}

void Application::CallLogCallback(managed::Ref<managed::String> message, managed::Ref<managed::String> stackTrace,
                                  int32_t type)
{
    // Works on its own reference, so the delegate stays alive and unchanged for this call even if
    // the handler itself calls SetLogHandler. The fence after the read is the counterpart of the
    // one before the write there.
    managed::Ref<LogHandler> handler = s_LogHandler;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!handler.IsNull())
        handler->Invoke(std::move(message), std::move(stackTrace), type);
}

void Application::SetLogCallbackDefined(bool defined, bool threaded) { s_ApplicationSetLogCallbackDefined(defined, threaded); }
}  // namespace ZelvoEngine
