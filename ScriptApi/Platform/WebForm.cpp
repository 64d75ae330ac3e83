#include "ScriptApi/Platform/WebForm.h"

#include <string>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"

namespace
{
using ZelvoEngine::WebForm;
using StringRef = managed::Ref<managed::String>;
using AddWithUtf8 = void (WebForm::*)(StringRef, StringRef);
using AddWithEncoding = void (WebForm::*)(StringRef, StringRef, managed::Ref<managed::Encoding>);

const InternalCall<int32_t(int32_t, int32_t)> s_RandomRangeInt("ZelvoEngine.Random::RandomRangeInt(System.Int32,System.Int32)");

constexpr int kBoundaryLength = 40;
const char kHexDigits[] = "0123456789abcdef";
// Printable bytes that are escaped all the same, so that the form can be read back.
const std::string_view kAlwaysEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

bool ContainsByte(std::string_view set, char byte) { return set.find(byte) != std::string_view::npos; }
}  // namespace

MANAGED_REGISTER(ZelvoEngine::WebForm, ZelvoEngine::kEngineImage, "ZelvoEngine", "WebForm")
{
    builder.Sealed();
    MANAGED_FIELD(formData).Private();
    MANAGED_FIELD(fieldNames).Private();
    MANAGED_NATIVE_FIELD(m_Boundary);
    MANAGED_METHOD(New);
    MANAGED_METHOD_OVERLOAD(AddTextField, AddWithUtf8);
    MANAGED_METHOD_OVERLOAD(AddTextField, AddWithEncoding);
    MANAGED_METHOD(get_headers);
    MANAGED_METHOD(get_data);
}

MANAGED_REGISTER(ZelvoEngine::WebEncoding, ZelvoEngine::kEngineImage, "ZelvoEngine", "WebEncoding")
{
    builder.Sealed();
    MANAGED_METHOD(UrlEscape);
}

namespace ZelvoEngine
{
managed::Ref<WebForm> WebForm::New()
{
    managed::Ref<WebForm> form = managed::New<WebForm>();
    form->formData = managed::New<managed::List<managed::Ref<managed::Array<uint8_t>>>>();
    form->fieldNames = managed::New<managed::List<managed::Ref<managed::String>>>();
    // Every new form advances the shared generator by the boundary's draws.
    for (int i = 0; i < kBoundaryLength; ++i)
    {
        int32_t draw = s_RandomRangeInt(48, 110);
        if (draw >= 58)
            draw += 7;
        if (draw > 90)
            draw += 6;
        form->m_Boundary += static_cast<char>(draw);
    }
    return form;
}

void WebForm::AddTextField(managed::Ref<managed::String> fieldName, managed::Ref<managed::String> value)
{
    AddTextField(std::move(fieldName), std::move(value), managed::New<managed::UTF8Encoding>(false));
}

void WebForm::AddTextField(managed::Ref<managed::String> fieldName, managed::Ref<managed::String> value,
                           managed::Ref<managed::Encoding> encoding)
{
    managed::Ref<managed::Array<uint8_t>> bytes = encoding->GetBytes(value);
    fieldNames->Add(std::move(fieldName));
    formData->Add(std::move(bytes));
}

managed::Ref<WebForm::HeaderDictionary> WebForm::get_headers()
{
    managed::Ref<HeaderDictionary> headers = managed::New<HeaderDictionary>();
    headers->Add(managed::String::FromUtf8("Content-Type"),
                 managed::String::FromUtf8("application/x-www-form-urlencoded"));
    return headers;
}

managed::Ref<managed::Array<uint8_t>> WebForm::get_data()
{
    std::string body;
    body.reserve(1024);
    for (int32_t i = 0; i < fieldNames->get_Count(); ++i)
    {
        if (i > 0)
            body += '&';
        body += WebEncoding::UrlEscapeBytes(fieldNames->get_Item(i)->ToUtf8());
        body += '=';
        body += WebEncoding::UrlEscapeBytes(managed::BytesOf(formData->get_Item(i)));
    }
    return managed::NewByteArray(body);
}

managed::Ref<managed::Array<uint8_t>> WebEncoding::UrlEscape(managed::Ref<managed::Array<uint8_t>> input)
{
    return managed::NewByteArray(UrlEscapeBytes(managed::BytesOf(input)));
}

std::string WebEncoding::UrlEscapeBytes(std::string_view input)
{
    std::string escaped;
    escaped.reserve(input.size() * 2);
    for (char byte : input)
    {
        const auto value = static_cast<unsigned char>(byte);
        if (value == ' ')
            escaped += '+';
        else if (value < 32 || value > 126 || ContainsByte(kAlwaysEscaped, byte))
        {
            escaped += '%';
            escaped += kHexDigits[value >> 4];
            escaped += kHexDigits[value & 0xF];
        }
        else
            escaped += byte;
    }
    return escaped;
}
}  // namespace ZelvoEngine
