/*
 * Obtains trace and exception texts by invoking methods of the script-level utility. The log hook
 * and the exception path both pass their raw trace to PostprocessScriptingStackTrace, which first
 * makes sure the utility has its project folder. Exceptions thrown by the invoked methods are
 * collected in a local reference and reported here, so they do not reach the caller.
 */
#include "Runtime/Mono/ScriptingStackTrace.h"

#include <atomic>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace scriptingstacktrace_detail
{
// The stack-trace utility method that was given the project folder: each utility gets it once
// (a later start of the scripting runtime, or another engine assembly, brings its own).
std::atomic<const managed::Method*> g_ProjectFolderGivenTo{nullptr};

// The string a method returned; empty for null or a non-string.
std::string ResultText(const managed::Ref<managed::Object>& result)
{
    // The dynamic_cast yields null for a null result as well as for an object of another type, so
    // one test covers both.
    auto* text = dynamic_cast<managed::String*>(result.Get());
    return text != nullptr ? ScriptingStringToCpp(text) : std::string();
}

void SetProjectFolderOnce()
{
    ScriptingMethodRef method = GetCommonScriptingClasses().setProjectFolder;
    // Storing and comparing in one atomic step lets only one of several threads arriving with the
    // same new method go on. The method is recorded before it is invoked, so a call that throws is
    // not repeated, and if logging that exception leads back here, the nested call returns at
    // once.
    if (!method || g_ProjectFolderGivenTo.exchange(method.method) == method.method)
        return;
    managed::Ref<managed::String> folder = CreateScriptingString(kScriptingProjectFolderPlaceholder);
    void* arguments[] = {folder.Get()};
    managed::Ref<managed::Exception> exception;
    ScriptingInvokeMethod(method, nullptr, arguments, &exception, 0);
    if (exception)
        LogScriptingException(exception.Get(), 0);
}

// The runtime's own texts, for an engine without a stack-trace utility.
void DescribeWithRuntime(managed::Exception* exception, ScriptingExceptionStrings& strings)
{
    managed::Ref<managed::String> message = exception->get_Message();
    // With class Foo.Bar and message "no data" the text is "Foo.Bar: no data"; with a null or
    // empty message it is just "Foo.Bar".
    strings.message = exception->GetClass()->GetFullName();
    if (!message.IsNull() && message->get_Length() > 0)
        strings.message += ": " + ScriptingStringToCpp(message.Get());
    strings.stackTrace = ScriptingStringToCpp(exception->get_StackTrace().Get());
    strings.processedStackTrace = strings.stackTrace;
    strings.errorNumber = 0;
    strings.file = kScriptingFileNotAvailable;
    strings.line = -1;
}
}  // namespace scriptingstacktrace_detail

using namespace scriptingstacktrace_detail;

void ScriptingStackTraceLogHook(const std::string& message, std::string& processedTrace, std::string& rawTrace,
                                int errorNumber, std::string& file, int& line, int mode, int instanceID)
{
    (void)message;
    (void)errorNumber;
    (void)instanceID;
    // Leaving here, or at any return before the raw trace is assigned, keeps both trace strings as
    // the caller passed them.
    if (!CurrentThreadIsMainThread() || managed::Thread::GetCurrent() == nullptr || (mode & kLogModeNoStackTrace) != 0)
        return;
    ScriptingMethodRef extract = GetCommonScriptingClasses().extractStackTrace;
    if (!extract)
        return;
    managed::Ref<managed::Exception> exception;
    managed::Ref<managed::Object> result = ScriptingInvokeMethodPlain(extract, nullptr, nullptr, &exception);
    if (exception)
    {
        ConsolePrintf("Failed to extract the stack trace from the log message\n");
        return;
    }
    std::string trace = ResultText(result);
    // Returning before the position is appended avoids a trace that consists of nothing but the
    // file and line.
    if (trace.empty())
        return;
    if ((mode & kLogModeNoFileLineInTrace) == 0)
        trace = FormatString("%s\n[%s line %d]", trace.c_str(), file.c_str(), line);
    // Stored before post-processing, so the raw trace is kept even when rewriting fails and
    // processedTrace stays unchanged.
    rawTrace = trace;
    PostprocessScriptingStackTrace(trace, processedTrace);
}

void PostprocessScriptingStackTrace(const std::string& trace, std::string& output)
{
    SetProjectFolderOnce();
    ScriptingMethodRef method = GetCommonScriptingClasses().postprocessStacktrace;
    if (!method)
        return;
    managed::Ref<managed::String> text = CreateScriptingString(trace);
    int32_t stripEngineFrames = 1;
    // A reference argument is passed as the object pointer itself, a value argument as the address
    // of its value. Both locals must live until the invocation returns.
    void* arguments[] = {text.Get(), &stripEngineFrames};
    managed::Ref<managed::Exception> exception;
    managed::Ref<managed::Object> result = ScriptingInvokeMethod(method, nullptr, arguments, &exception, 0);
    if (exception)
    {
        ConsolePrintf("Failed to postprocess stacktrace\n");
        return;
    }
    // A call that succeeds but returns null or a non-string empties the output, unlike the
    // failures above, which leave it alone.
    output = ResultText(result);
}

void ExtractScriptingExceptionStrings(managed::Exception* exception, ScriptingExceptionStrings& strings)
{
    if (exception == nullptr)
        return;
    ScriptingMethodRef method = GetCommonScriptingClasses().extractStringFromExceptionInternal;
    if (!method)
    {
        DescribeWithRuntime(exception, strings);
        return;
    }
    managed::Ref<managed::String> message;
    managed::Ref<managed::String> stackTrace;
    // The last two entries are addresses of empty references, which the method fills with its
    // results; each Ref then owns what was stored in it.
    void* arguments[] = {exception, &message, &stackTrace};
    managed::Ref<managed::Exception> thrown;
    ScriptingInvokeMethod(method, nullptr, arguments, &thrown, 0);
    // Tested before any field is written, which is what keeps the record unchanged on failure.
    if (thrown)
    {
        std::string text = "Couldn't extract exception string from exception (another exception of class '";
        text += thrown->GetClass()->GetName();
        text += "' was thrown while processing the stack trace)";
        ErrorString(text);
        return;
    }
    if (!message.IsNull())
        strings.message = ScriptingStringToCpp(message.Get());
    std::string raw = ScriptingStringToCpp(stackTrace.Get());
    // If the trace cannot be rewritten, processedStackTrace keeps its earlier content, while
    // stackTrace still receives the raw text.
    PostprocessScriptingStackTrace(raw, strings.processedStackTrace);
    strings.stackTrace = raw;
    strings.errorNumber = 0;
    strings.file = kScriptingFileNotAvailable;
    strings.line = -1;
}
