#include "ScriptApi/IMGUI/UnhandledExceptionHandler.h"

#include "Platform/Managed/Text/StringFunctions.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"

MANAGED_REGISTER(ZelvoEngine::UnhandledExceptionHandler, ZelvoEngine::kEngineImage, "ZelvoEngine", "UnhandledExceptionHandler")
{
    builder.Sealed();
    MANAGED_METHOD(RegisterUECatcher);
    MANAGED_METHOD(OnUnhandledException);
    MANAGED_METHOD(LogExceptionChain);
    MANAGED_METHOD(NativeUnhandledExceptionHandler);
}

namespace ZelvoEngine {

namespace {
const InternalCall<void()> s_NativeUnhandledExceptionHandler(
    "ZelvoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()");
}  // namespace

void UnhandledExceptionHandler::RegisterUECatcher()
{
    managed::AppDomain::get_CurrentDomain()->add_UnhandledException(
        managed::UnhandledExceptionEventHandler::FromFunction(&OnUnhandledException));
}

void UnhandledExceptionHandler::OnUnhandledException(managed::Ref<managed::Object> sender,
                                                     managed::Ref<managed::UnhandledExceptionEventArgs> args)
{
    (void)sender;
    managed::Ref<managed::Exception> exception = managed::As<managed::Exception>(args->get_ExceptionObject());
    if (!exception.IsNull())
        LogExceptionChain(MANAGED_STR("Unhandled Exception: "), exception);
    NativeUnhandledExceptionHandler();
}

void UnhandledExceptionHandler::LogExceptionChain(managed::Ref<managed::String> title, managed::Ref<managed::Exception> exception)
{
    for (; !exception.IsNull(); exception = exception->get_InnerException())
    {
        Debug::LogError(managed::Ref<managed::Object>(title + exception->ToString()));
        title = MANAGED_STR("Inner Exception: ");
    }
}

void UnhandledExceptionHandler::NativeUnhandledExceptionHandler()
{
    s_NativeUnhandledExceptionHandler();
}

}  // namespace ZelvoEngine
