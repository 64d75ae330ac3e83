#include "Platform/Managed/Text/Format.h"

#include <map>
#include <mutex>
#include <typeinfo>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/NumberFormatter.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/ClassExtension.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Utf.h"

namespace managed {

namespace {
struct FormatterRegistry {
    std::mutex mutex;
    std::map<const Class*, ObjectFormatter> byClass;
};

FormatterRegistry& Formatters() {
    static FormatterRegistry* registry = new FormatterRegistry();
    return *registry;
}

[[noreturn]] void ThrowBadComposite() { Throw<FormatException>("Input string was not in a correct format."); }

template <class T>
bool IsBoxed(Object* object) { return object->GetClass() == ClassOf<T>(); }

// Boxed primitives format as their numbers; registered classes through their formatter.
void AppendObject(std::u16string& out, Object* object, std::u16string_view format) {
    // String is final: a type compare finds it without a dynamic_cast's walk.
    if (typeid(*object) == typeid(String)) { out += static_cast<String*>(object)->View(); return; }
    Class* klass = object->GetClass();
    if (klass->IsValueType()) {
        if (IsBoxed<int32_t>(object)) return FormatArg(Unbox<int32_t>(object)).AppendTo(out, format);
        if (IsBoxed<int64_t>(object)) return FormatArg(Unbox<int64_t>(object)).AppendTo(out, format);
        if (IsBoxed<float>(object)) return FormatArg(Unbox<float>(object)).AppendTo(out, format);
        if (IsBoxed<double>(object)) return FormatArg(Unbox<double>(object)).AppendTo(out, format);
        if (IsBoxed<bool>(object)) return FormatArg(Unbox<bool>(object)).AppendTo(out, format);
        if (IsBoxed<char16_t>(object)) return FormatArg(Unbox<char16_t>(object)).AppendTo(out, format);
        if (IsBoxed<uint32_t>(object)) return FormatArg(Unbox<uint32_t>(object)).AppendTo(out, format);
        if (IsBoxed<uint64_t>(object)) return FormatArg(Unbox<uint64_t>(object)).AppendTo(out, format);
        if (IsBoxed<int16_t>(object)) return FormatArg(Unbox<int16_t>(object)).AppendTo(out, format);
        if (IsBoxed<uint16_t>(object)) return FormatArg(Unbox<uint16_t>(object)).AppendTo(out, format);
        if (IsBoxed<int8_t>(object)) return FormatArg(Unbox<int8_t>(object)).AppendTo(out, format);
        if (IsBoxed<uint8_t>(object)) return FormatArg(Unbox<uint8_t>(object)).AppendTo(out, format);
    }
    ObjectFormatter formatter = nullptr;
    {
        FormatterRegistry& registry = Formatters();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto found = registry.byClass.find(klass);
        if (found != registry.byClass.end()) formatter = found->second;
    }
    if (formatter != nullptr) { out += formatter(object, format); return; }
    if (klass->IsEnum()) { out += Enum::NameOf(klass, Enum::ValueOf(klass, Class::Unbox(object))); return; }
    Ref<String> text = object->ToString();
    if (!text.IsNull()) out += text->View();
}

int32_t ReadNumber(std::u16string_view format, std::size_t& i) {
    if (i >= format.size() || format[i] < u'0' || format[i] > u'9') ThrowBadComposite();
    int32_t value = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
        value = value * 10 + (format[i++] - u'0');
        if (value >= 1000000) ThrowBadComposite();
    }
    return value;
}

void SkipSpaces(std::u16string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == u' ') ++i;
}
}  // namespace

namespace detail {
void ThrowNullFormat() { Throw<ArgumentNullException>("Value cannot be null.\nParameter name: format"); }
}  // namespace detail

void FormatArg::AppendTo(std::u16string& out, std::u16string_view format) const {
    switch (m_Kind) {
    case Kind::Null: return;
    case Kind::Signed: AppendInteger(out, m_Signed, format, m_Bits); return;
    case Kind::Unsigned: AppendUnsigned(out, m_Unsigned, format, m_Bits); return;
    case Kind::Single: AppendSingle(out, static_cast<float>(m_Double), format); return;
    case Kind::Double: AppendDouble(out, m_Double, format); return;
    case Kind::Bool: out += m_Signed ? u"True" : u"False"; return;
    case Kind::Char: out += static_cast<char16_t>(m_Unsigned); return;
    case Kind::Utf8: out += Utf8ToUtf16(m_Utf8); return;
    case Kind::Utf16: out += m_Utf16; return;
    case Kind::Object: AppendObject(out, m_Object, format); return;
    }
}

void AppendFormat(std::u16string& out, std::u16string_view format, const FormatArg* args, int32_t count) {
    std::size_t i = 0;
    while (i < format.size()) {
        // Literal text up to the next brace goes in as one run.
        std::size_t brace = i;
        while (brace < format.size() && format[brace] != u'{' && format[brace] != u'}') ++brace;
        out.append(format.substr(i, brace - i));
        i = brace;
        if (i == format.size()) break;
        char16_t c = format[i++];
        if (c == u'}') {
            if (i < format.size() && format[i] == u'}') { out += u'}'; ++i; continue; }
            ThrowBadComposite();
        }
        if (i < format.size() && format[i] == u'{') { out += u'{'; ++i; continue; }
        int32_t index = ReadNumber(format, i);
        SkipSpaces(format, i);
        int32_t alignment = 0;
        if (i < format.size() && format[i] == u',') {
            ++i;
            SkipSpaces(format, i);
            bool left = i < format.size() && format[i] == u'-';
            if (left) ++i;
            alignment = ReadNumber(format, i);
            if (left) alignment = -alignment;
            SkipSpaces(format, i);
        }
        std::u16string_view itemFormat;
        if (i < format.size() && format[i] == u':') {
            std::size_t start = ++i;
            while (i < format.size() && format[i] != u'}' && format[i] != u'{') ++i;
            itemFormat = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != u'}') ThrowBadComposite();
        ++i;
        if (index >= count)
            Throw<FormatException>("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        // The item goes straight into the output; padding is inserted before or appended after it.
        std::size_t start = out.size();
        args[index].AppendTo(out, itemFormat);
        std::size_t length = out.size() - start;
        std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (alignment > 0 && length < width) out.insert(start, width - length, u' ');
        if (alignment < 0 && length < width) out.append(width - length, u' ');
    }
}

std::u16string FormatToUtf16(std::u16string_view format, const FormatArg* args, int32_t count) {
    std::u16string out;
    out.reserve(format.size() + 16 * static_cast<std::size_t>(count));
    AppendFormat(out, format, args, count);
    return out;
}

Ref<String> FormatToString(std::u16string_view format, const FormatArg* args, int32_t count) {
    // Each thread formats into one buffer that it keeps, so a line costs no heap block of its
    // own. An object's ToString() may format again while the buffer is in use: that nested
    // call takes a buffer of its own.
    thread_local std::u16string scratch;
    thread_local bool inUse = false;
    if (inUse) return String::New(FormatToUtf16(format, args, count));
    struct Release {
        ~Release() {
            inUse = false;
            if (scratch.capacity() > 4096) std::u16string().swap(scratch);  // a rare long line is not kept
        }
    } release;
    inUse = true;
    scratch.clear();
    AppendFormat(scratch, format, args, count);
    return String::New(scratch);
}

void RegisterFormatter(Class* klass, ObjectFormatter formatter) {
    FormatterRegistry& registry = Formatters();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.byClass[klass] = formatter;
}

namespace {
using S = const Ref<String>&;
using O = const Ref<Object>&;
Ref<String> FormatOne(S format, O a) { return Format(format, a); }
Ref<String> FormatTwo(S format, O a, O b) { return Format(format, a, b); }
Ref<String> FormatThree(S format, O a, O b, O c) { return Format(format, a, b, c); }
Ref<String> FormatArray(S format, const Ref<Array<Ref<Object>>>& args) {
    if (format.IsNull()) detail::ThrowNullFormat();
    if (args.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: args");
    std::vector<FormatArg> list;
    list.reserve(static_cast<std::size_t>(args->GetLength()));
    for (const Ref<Object>& arg : *args) list.emplace_back(arg);
    return FormatToString(format->View(), list.data(), static_cast<int32_t>(list.size()));
}
}  // namespace

void RegisterFormatFunctions() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        ClassExtension(String::StaticClass())
            .Static<&FormatOne>("Format")
            .Static<&FormatTwo>("Format")
            .Static<&FormatThree>("Format")
            .Static<&FormatArray>("Format");
    });
}

}  // namespace managed
