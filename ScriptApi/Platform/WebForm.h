#pragma once
// ZelvoEngine.WebForm: an url-encoded POST body built from text fields, with its content type header.
// Every new form takes 40 draws from the shared random generator for a boundary nothing else reads.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Text/Encoding.h"

namespace ZelvoEngine
{
class WebForm final : public managed::Object
{
    MANAGED_CLASS(WebForm, managed::Object)
public:
    using HeaderDictionary = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;

    managed::Ref<managed::List<managed::Ref<managed::Array<uint8_t>>>> formData;
    managed::Ref<managed::List<managed::Ref<managed::String>>> fieldNames;

    static managed::Ref<WebForm> New();
    void AddTextField(managed::Ref<managed::String> fieldName, managed::Ref<managed::String> value);
    void AddTextField(managed::Ref<managed::String> fieldName, managed::Ref<managed::String> value,
                      managed::Ref<managed::Encoding> encoding);
    // One entry: the url-encoded content type.
    managed::Ref<HeaderDictionary> get_headers();
    // name=value pairs joined by '&', both escaped; empty without fields.
    managed::Ref<managed::Array<uint8_t>> get_data();

private:
    std::string m_Boundary;
};

// Byte-level URL escaping for forms: a space becomes '+', control bytes, bytes above 126 and the
// always-escaped printable bytes become '%' and two lower-case hexadecimal digits.
class WebEncoding final : public managed::Object
{
    MANAGED_CLASS(WebEncoding, managed::Object)
public:
    static managed::Ref<managed::Array<uint8_t>> UrlEscape(managed::Ref<managed::Array<uint8_t>> input);
    static std::string UrlEscapeBytes(std::string_view input);
};
}  // namespace ZelvoEngine
