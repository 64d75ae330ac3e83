#pragma once
// The text of script-level call stacks and exceptions that the engine's log shows. The engine calls
// SetProjectFolder, ExtractStackTrace, ExtractStringFromExceptionInternal and PostprocessStacktrace
// by name. The runtime's stack records carry methods only, so frames never show a file and line.
#include <string_view>
#include <vector>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace managed {
struct Method;
}

namespace ZelvoEngine {

class StackTraceUtility final : public managed::Object {
    MANAGED_CLASS(StackTraceUtility, managed::Object)
public:
    // Paths in traces are shown relative to it; the empty string at first.
    static managed::Ref<managed::String> s_ProjectFolder;

    static void SetProjectFolder(managed::Ref<managed::String> folder);
    // The stack of the caller, without the frame of this call.
    static managed::Ref<managed::String> ExtractStackTrace();
    // The innermost exception's description, a line break, then the trace text.
    static managed::Ref<managed::String> DescribeException(managed::Object* exception);
    // message: "Type: message" of the innermost exception; stackTrace: the innermost stack first,
    // each wrapping exception marked as rethrown, then the current stack. ArgumentException for
    // null and for an object that is not an exception.
    static void ExtractStringFromExceptionInternal(managed::Object* exception, managed::Ref<managed::String>& message,
                                                   managed::Ref<managed::String>& stackTrace);
    // Cleans a trace for the log; with strip, engine-internal frames are collapsed too.
    static managed::Ref<managed::String> PostprocessStacktrace(const managed::Ref<managed::String>& trace, bool strip);

    // One line per frame: "Namespace.Type:Method(ParameterType, ...)".
    static std::u16string FormatStackFrames(const std::vector<const managed::Method*>& frames);
    // Whether a trace line is a frame of the runtime's own namespaces.
    static bool IsRuntimeFrameLine(std::u16string_view line);
};

}  // namespace ZelvoEngine
