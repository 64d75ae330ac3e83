// Feeds arbitrary text (exception messages, stack traces, the project folder) to the stack-trace
// text of the script API: an exception chain built from the input is described, and raw and
// described traces are post-processed with and without stripping. What must hold for any input:
// the innermost exception's description is the message, the description holds every own stack
// trace, and post-processing never makes a trace longer than its input allows. Any crash,
// sanitizer report or abort is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/StackTraceUtility.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

// The input cut at zero bytes into at most `count` parts.
std::vector<std::string_view> Parts(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string_view> parts;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (parts.size() + 1 < count) {
        size_t end = text.find('\0');
        if (end == std::string_view::npos) break;
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

managed::Ref<managed::String> Text(std::string_view utf8) { return managed::String::FromUtf8(utf8); }

// Each line of the result is at most a line of the input plus the file-location prefix and end.
void CheckPostprocessed(const managed::Ref<managed::String>& trace, bool strip) {
    managed::Ref<managed::String> cleaned = ZelvoEngine::StackTraceUtility::PostprocessStacktrace(trace, strip);
    Check(!cleaned.IsNull());
    std::u16string_view out = cleaned->View();
    size_t lines = 0;
    for (char16_t c : trace->View()) lines += c == u'\n' ? 1 : 0;
    Check(out.size() <= static_cast<size_t>(trace->get_Length()) + (lines + 1) * 8);
    Check(out.empty() || out.back() == u'\n');
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool strip = (data[0] & 1) != 0;
    const size_t depth = 1 + (data[0] >> 1) % 4;
    std::vector<std::string_view> parts = Parts(data + 1, size - 1, 1 + depth * 2);

    ZelvoEngine::StackTraceUtility::SetProjectFolder(Text(parts[0]));
    managed::Ref<managed::Exception> chain;
    for (size_t i = 1; i + 1 < parts.size(); i += 2) {
        chain = managed::New<managed::Exception>(Text(parts[i]), chain);
        chain->m_StackTrace = Text(parts[i + 1]);
    }
    if (!chain.IsNull()) {
        managed::Ref<managed::String> message, trace;
        ZelvoEngine::StackTraceUtility::ExtractStringFromExceptionInternal(chain.Get(), message, trace);
        Check(!message.IsNull() && !trace.IsNull());
        Check(message->View().starts_with(u"Exception"));
        for (managed::Exception* e = chain.Get(); e != nullptr; e = e->get_InnerException().Get())
            Check(trace->View().find(e->m_StackTrace->View()) != std::u16string_view::npos);
        CheckPostprocessed(trace, strip);
        Check(!ZelvoEngine::StackTraceUtility::DescribeException(chain.Get()).IsNull());
    }
    CheckPostprocessed(Text(parts.back()), strip);
    ZelvoEngine::StackTraceUtility::SetProjectFolder(Text(""));
    return 0;
}
