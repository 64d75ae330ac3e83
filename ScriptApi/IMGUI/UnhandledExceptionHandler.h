#pragma once
// UnhandledExceptionHandler: connects the runtime's last-chance exception event to the engine. An
// exception that no script code caught is written to the log with its chain of inner exceptions
// (one error entry each, outermost first), and then the engine is told; the engine goes on.
#include "Platform/Managed/AppDomain.h"
#include "Platform/Managed/Exception.h"

namespace ZelvoEngine {

class UnhandledExceptionHandler final : public managed::Object {
    MANAGED_CLASS(UnhandledExceptionHandler, managed::Object)
public:
    // Subscribes OnUnhandledException to the current domain's event, one more time per call; the
    // engine calls it once, by name, after the script assemblies have loaded.
    static void RegisterUECatcher();
    static void OnUnhandledException(managed::Ref<managed::Object> sender, managed::Ref<managed::UnhandledExceptionEventArgs> args);
    static void LogExceptionChain(managed::Ref<managed::String> title, managed::Ref<managed::Exception> exception);
    static void NativeUnhandledExceptionHandler();
};

}  // namespace ZelvoEngine
