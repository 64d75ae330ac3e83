/*
 * Turns stack frames and exceptions into text and tidies raw traces for the log. FormatStackFrames
 * writes captured frames one per line; ExtractStringFromExceptionInternal joins the traces of a
 * chain of exceptions with those frames, and DescribeException merges its two results into one
 * string. PostprocessStacktrace works on trace text separately: it splits it into lines, drops or
 * shortens some of them and rewrites the rest. The project folder is the one piece of shared
 * state; it is set through SetProjectFolder and read when a trace is cleaned.
 */
#include "ScriptApi/Core/StackTraceUtility.h"

#include <cstring>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Invocation.h"
#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Utf.h"
#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::StackTraceUtility, kEngineAssemblyName, "ZelvoEngine", "StackTraceUtility")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(s_ProjectFolder);
    MANAGED_METHOD(SetProjectFolder);
    MANAGED_METHOD(ExtractStackTrace);
    MANAGED_METHOD(DescribeException);
    MANAGED_METHOD(ExtractStringFromExceptionInternal);
    MANAGED_METHOD(PostprocessStacktrace);
}

namespace ZelvoEngine {

managed::Ref<managed::String> StackTraceUtility::s_ProjectFolder = managed::String::FromUtf8("");

namespace {
// The texts of trace lines. A raw line of a runtime trace looks like
//     at Namespace.Type:Method (Parameters) [0x0001a] in: /project/Folder/File.cpp:42
// and leaves PostprocessStacktrace as "Namespace.Type:Method (Parameters) (at Folder/File.cpp:42)".
constexpr std::u16string_view kNamespaceSeparator = u".";
constexpr std::u16string_view kTypeMethodSeparator = u":";
constexpr std::u16string_view kParameterSeparator = u", ";
constexpr std::u16string_view kMessageSeparator = u": ";
constexpr std::u16string_view kRethrowPrefix = u"Rethrown as ";
constexpr std::u16string_view kFileLocationPrefix = u" (at ";
constexpr std::u16string_view kFileLocationEnd = u")";
constexpr std::u16string_view kFramePrefix = u"at ";          // exactly 3 characters
constexpr std::u16string_view kFileMarker = u" in: ";         // exactly 5 characters
constexpr std::u16string_view kOffsetAnnotation = u" [0x";    // up to the next ']'
constexpr std::u16string_view kSourceLocationSeparator = u"<unknown>";
constexpr std::u16string_view kLocationMarker = kFileLocationPrefix;
constexpr std::u16string_view kDroppedLinePrefix = u"(native transition)";
constexpr std::u16string_view kEndMarker = u"--- end of script frames ---";
constexpr std::u16string_view kGeneratedFrameMarkers[] = {u"<generated>", u"(generated frame)", u"<Module>"};
// Frames of these namespaces are the runtime's own.
constexpr std::u16string_view kRuntimeFramePrefixes[] = {u"System.Reflection.", u"System.Runtime.", u"System.Collections.",
                                                          u"System.Threading.",  u"System.Delegate",  u"System.MulticastDelegate"};

// CleanLine puts the location prefix in place of the file marker; both are five characters long.
static_assert(kFramePrefix.size() == 3 && kFileMarker.size() == 5);

// A null string reads as empty text. The view points into the managed string, so it must not
// outlive it.
std::u16string_view TextOf(const managed::Ref<managed::String>& text) {
    return text.IsNull() ? std::u16string_view() : text->View();
}

// Returns a part of the given text without copying. Text of white space alone gives an empty view,
// because the first loop stops at the end.
std::u16string_view Trimmed(std::u16string_view text) {
    std::size_t start = 0, end = text.size();
    while (start < end && managed::Char::IsWhiteSpace(text[start])) ++start;
    while (end > start && managed::Char::IsWhiteSpace(text[end - 1])) --end;
    return text.substr(start, end - start);
}

void RemoveAll(std::u16string& text, std::u16string_view part) {
    // An empty part would be found at the same place again and again without shortening the text,
    // so the loop would never end.
    if (part.empty()) return;
    // The search goes on from the place of the erasure, so neighbouring matches all go, but a
    // match formed with text to its left stays: removing "ab" from "aabb" leaves "ab".
    for (std::size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// The views point into the given text. There is always at least one line: "a\n" gives "a" and an
// empty line, and empty text gives one empty line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find(u'\n'); at != std::u16string_view::npos; at = text.find(u'\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// "Type" or "Type: message" (a blank message is left out).
std::u16string Describe(managed::Exception* exception) {
    std::u16string description = managed::Utf8ToUtf16(exception->GetClass()->GetName());
    managed::Ref<managed::String> message = exception->get_Message();
    if (!message.IsNull() && !Trimmed(message->View()).empty()) {
        description += kMessageSeparator;
        description += message->View();
    }
    return description;
}

// One line of a trace as the log shows it; false when the line is left out.
bool CleanLine(std::u16string& line, std::u16string_view projectFolder, bool strip) {
    // A generated frame is dropped whether or not strip is set.
    for (std::u16string_view marker : kGeneratedFrameMarkers)
        if (line.find(marker) != std::u16string::npos) return false;
    if (strip && line.size() >= 2 && line.front() == u'[' && line.back() == u']') return false;
    if (line.starts_with(kFramePrefix)) line.erase(0, kFramePrefix.size());
    std::size_t annotation = line.find(kOffsetAnnotation);
    if (annotation != std::u16string::npos) {
        // Without a closing bracket the line stays as it is. Otherwise " [0x0001a]" goes with its
        // leading space, so " in: " follows the parameters directly.
        std::size_t close = line.find(u']', annotation + kOffsetAnnotation.size());
        if (close != std::u16string::npos) line.erase(annotation, close - annotation + 1);
    }
    RemoveAll(line, kSourceLocationSeparator);
    // This runs before the backslashes are turned, so the folder has to be spelled with the
    // separators the raw trace uses. With "/project/" the path "/project/Folder/File.cpp:42"
    // becomes "Folder/File.cpp:42".
    RemoveAll(line, projectFolder);
    for (char16_t& c : line)
        if (c == u'\\') c = u'/';
    // The last marker counts, since all that follows it is taken as the file location and closed
    // with a parenthesis at the end of the line.
    std::size_t file = line.rfind(kFileMarker);
    if (file != std::u16string::npos) {
        line.replace(file, kFileMarker.size(), kFileLocationPrefix);
        line += kFileLocationEnd;
    }
    return true;
}
}  // namespace

// The folder is stored as given. Null is allowed: it reads as empty text, and then nothing is
// removed from the lines.
void StackTraceUtility::SetProjectFolder(managed::Ref<managed::String> folder) { s_ProjectFolder = std::move(folder); }

managed::Ref<managed::String> StackTraceUtility::ExtractStackTrace() {
    return managed::String::New(FormatStackFrames(managed::CaptureStackFrames(1)));
}

// The result is the message, a line break and the trace.
managed::Ref<managed::String> StackTraceUtility::DescribeException(managed::Object* exception) {
    managed::Ref<managed::String> message, stackTrace;
    ExtractStringFromExceptionInternal(exception, message, stackTrace);
    std::u16string text(TextOf(message));
    text += u'\n';
    text += TextOf(stackTrace);
    return managed::String::New(text);
}

void StackTraceUtility::ExtractStringFromExceptionInternal(managed::Object* exception, managed::Ref<managed::String>& message,
                                                           managed::Ref<managed::String>& stackTrace) {
    // Null is tested first to get its own message; the cast below gives null for it too.
    if (exception == nullptr) managed::Throw<managed::ArgumentException>("The exception to describe is null.");
    auto* current = dynamic_cast<managed::Exception*>(exception);
    if (current == nullptr) managed::Throw<managed::ArgumentException>("The object to describe is not an exception.");

    std::u16string description;
    std::u16string trace;
    // Walks from the outer exception to the innermost, putting each trace in front. If A with
    // message "a" wraps B with message "b", the first round gives "Rethrown as A: a" and A's
    // frames, and the second puts B's frames before that. The description is overwritten each
    // round, so the message ends as "B: b", the original cause.
    for (; current != nullptr; current = current->get_InnerException().Get()) {
        std::u16string_view own = TextOf(current->get_StackTrace());
        trace = trace.empty() ? std::u16string(own) : std::u16string(own) + u'\n' + trace;
        description = Describe(current);
        if (!current->get_InnerException().IsNull()) trace = std::u16string(kRethrowPrefix) + description + u'\n' + trace;
    }
    std::u16string text = trace;
    text += u'\n';
    // The frames of the current call follow the exception's own, to show where it was described.
    text += FormatStackFrames(managed::CaptureStackFrames(1));
    message = managed::String::New(description);
    stackTrace = managed::String::New(text);
}

managed::Ref<managed::String> StackTraceUtility::PostprocessStacktrace(const managed::Ref<managed::String>& trace, bool strip) {
    if (trace.IsNull()) return managed::String::FromUtf8("");
    std::vector<std::u16string_view> lines = SplitLines(trace->View());
    // Trimming all lines beforehand lets the prefix tests work on indented lines, including the
    // look at the next line below.
    for (std::u16string_view& line : lines) line = Trimmed(line);
    std::u16string_view projectFolder = TextOf(s_ProjectFolder);

    std::u16string result;
    result.reserve(static_cast<std::size_t>(trace->get_Length()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string_view view = lines[i];
        if (view.empty() || view.front() == u'\n' || view.starts_with(kDroppedLinePrefix)) continue;
        // With strip, the end marker cuts off the marker line and everything after it.
        if (strip && view.starts_with(kEndMarker)) break;
        // In a run of runtime frames only the last is kept, as the link to the script frame after
        // it, and a location in the " (at " form is cut from it. With two System.Reflection. lines
        // before a script line, the first goes and the second stays. The final line has no
        // successor to test and skips this step.
        if (strip && i + 1 < lines.size() && IsRuntimeFrameLine(view)) {
            if (IsRuntimeFrameLine(lines[i + 1])) continue;
            std::size_t location = view.find(kLocationMarker);
            if (location != std::u16string_view::npos) view = view.substr(0, location);
        }
        // CleanLine edits its text, so the view is copied first; the trace itself stays unchanged.
        std::u16string line(view);
        if (!CleanLine(line, projectFolder, strip)) continue;
        result += line;
        result += u'\n';
    }
    return managed::String::New(result);
}

// Writes one line per frame, such as "ZelvoEngine.Rigidbody:AddForce(Vector3, ForceMode)", each
// ended by a line break. No frames give empty text.
std::u16string StackTraceUtility::FormatStackFrames(const std::vector<const managed::Method*>& frames) {
    std::u16string text;
    text.reserve(255);
    for (const managed::Method* method : frames) {
        // A frame without a method or class has no name to print and is skipped.
        if (method == nullptr || method->klass == nullptr) continue;
        const managed::Class* type = method->klass;
        // A class outside any namespace gets no leading dot.
        if (std::strlen(type->GetNamespace()) != 0) {
            text += managed::Utf8ToUtf16(type->GetNamespace());
            text += kNamespaceSeparator;
        }
        text += managed::Utf8ToUtf16(type->GetName());
        text += kTypeMethodSeparator;
        text += managed::Utf8ToUtf16(method->name);
        text += u'(';
        for (std::size_t i = 0; i < method->parameters.size(); ++i) {
            if (i > 0) text += kParameterSeparator;
            text += managed::Utf8ToUtf16(method->parameters[i]->klass->GetName());
        }
        text += u')';
        // The runtime's records hold no file names, so no frame gets a file location.
        text += u'\n';
    }
    return text;
}

// Matches only at the start of the line, so a runtime type among the parameters doesn't make a
// script frame count as a runtime frame.
bool StackTraceUtility::IsRuntimeFrameLine(std::u16string_view line) {
    for (std::u16string_view prefix : kRuntimeFramePrefixes)
        if (line.starts_with(prefix)) return true;
    return false;
}

}  // namespace ZelvoEngine
