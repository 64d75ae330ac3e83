/*
 * Adapts the runtime's problem and exception callbacks to the engine's log functions and installs
 * them once the core classes are registered.
 */
#include "Runtime/Mono/ScriptingRuntimeStartup.h"

#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace
{
void LogRegistrationProblem(const char* problem)
{
    ErrorString(std::string("Script class registration: ") + problem);
}

void LogFinalizerException(managed::Exception* exception)
{
    LogScriptingException(exception, 0);
}
}  // namespace

void StartScriptingRuntime()
{
    managed::RegisterCorlibClasses();
    // Problems already stored are logged from the list; the reporter installed next is for the
    // later ones.
    for (const std::string& problem : managed::GetRegistrationProblems())
        LogRegistrationProblem(problem.c_str());
    managed::SetRegistrationProblemReporter(&LogRegistrationProblem);
    managed::Finalizers::SetExceptionHandler(&LogFinalizerException);
}
