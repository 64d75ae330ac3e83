// Feeds arbitrary response header blocks and content types to the script-level web request's parsing
// (ParseHeaderBlock, ChooseTextEncoding) and arbitrary bytes to the form's URL escaping. What must hold
// for any input: parsing gives a dictionary whose names hold no line break, an encoding is always
// chosen, and unescaping the escaped bytes gives the bytes back. Any crash, sanitizer report or abort
// is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Platform/WWW.h"
#include "ScriptApi/Platform/WebForm.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

// The log of an unsupported charset goes nowhere here.
void IgnoreLog(int32_t, managed::String*, managed::Object*) {}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Unescape(std::string_view escaped) {
    std::string bytes;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '+') {
            bytes += ' ';
        } else if (escaped[i] == '%') {
            Check(i + 2 < escaped.size());
            const int high = HexValue(escaped[i + 1]), low = HexValue(escaped[i + 2]);
            Check(high >= 0 && low >= 0);
            bytes += static_cast<char>(high << 4 | low);
            i += 2;
        } else {
            Check(escaped[i] != '&' && escaped[i] != '=' && escaped[i] != ' ');
            bytes += escaped[i];
        }
    }
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_Ready = [] {
        RegisterInternalCall("ZelvoEngine.Debug::Internal_Log", &IgnoreLog);
        return true;
    }();
    (void)s_Ready;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Header block, then content type, then the bytes to escape, cut at zero bytes.
    const size_t firstCut = input.find('\0');
    const std::string_view block = input.substr(0, firstCut);
    std::string_view rest = firstCut == std::string_view::npos ? std::string_view() : input.substr(firstCut + 1);
    const size_t secondCut = rest.find('\0');
    const std::string_view contentType = rest.substr(0, secondCut);
    const std::string_view bytes = secondCut == std::string_view::npos ? rest : rest.substr(secondCut + 1);

    auto headers = ZelvoEngine::WWW::ParseHeaderBlock(managed::String::FromUtf8(block));
    Check(!headers.IsNull());
    for (const auto& pair : *headers) {
        Check(pair.Key->View().find_first_of(u"\r\n") == std::u16string_view::npos);
        Check(pair.Value->View().find_first_of(u"\r\n") == std::u16string_view::npos);
    }
    Check(!ZelvoEngine::WWW::ChooseTextEncoding(headers).IsNull());
    auto typed = managed::New<ZelvoEngine::WWW::HeaderDictionary>();
    typed->Add(managed::String::FromUtf8("CONTENT-TYPE"), managed::String::FromUtf8(contentType));
    Check(!ZelvoEngine::WWW::ChooseTextEncoding(typed).IsNull());

    const std::string escaped = ZelvoEngine::WebEncoding::UrlEscapeBytes(bytes);
    Check(Unescape(escaped) == bytes);
    return 0;
}
