#pragma once
// What the generated call stubs use: the once-only registration of the callbacks, the temporary
// UTF-8 copy of a string argument, and the conversion of a text result.
//
// A stub registers first, converts its arguments, calls its wrapper, converts the result and
// frees the temporary copies; it checks nothing (the proxy method checks after it returns).
#include <cstddef>

#include "Bindings/script/SdkGlobals.h"
#include "Platform/Managed/String.h"

namespace Svc {

// A string argument as a zero-terminated UTF-8 copy for the call (null for a null string),
// freed when it goes. Short texts need no allocation.
class Utf8Argument {
public:
    explicit Utf8Argument(const managed::Ref<managed::String>& text);
    ~Utf8Argument();
    Utf8Argument(const Utf8Argument&) = delete;
    Utf8Argument& operator=(const Utf8Argument&) = delete;

    const char* Get() const { return m_Text; }

private:
    static constexpr std::size_t kInlineSize = 96;
    char* m_Text = nullptr;
    char m_Inline[kInlineSize];
};

// A text result: a new script string from the string callback's copy, which is freed.
managed::Ref<managed::String> TakeNativeText(char* text);

}  // namespace Svc
