/*
 * Gives script code a handle to one web request that the engine carries out. The New overloads
 * reduce their arguments to an address, an optional body and a flat list of header names and
 * values, and InitWWW passes these to the engine. Each read goes back to the engine with the
 * object as first argument, and no result is cached here. Text takes the longest path: the header
 * block is parsed into a dictionary, its content type selects an encoding, and that decodes the
 * bytes. A handle needs InitWWW before it is read, and Dispose or the finalizer releases the
 * request.
 */
#include "ScriptApi/Platform/WWW.h"

#include <string>

#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/FinalizerRelease.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "ScriptApi/Platform/WebForm.h"
#include "ScriptApi/Rendering/AssetBundle.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace
{
using ZelvoEngine::WWW;
using StringRef = managed::Ref<managed::String>;
using WWWRef = managed::Ref<WWW>;
using NewGet = WWWRef (*)(StringRef);
using NewForm = WWWRef (*)(StringRef, managed::Ref<ZelvoEngine::WebForm>);
using NewPost = WWWRef (*)(StringRef, managed::Ref<managed::Array<uint8_t>>, managed::Ref<WWW::HeaderDictionary>);

// Each constant ties a C++ signature to the engine's name for a call. The object itself travels as
// the first argument, so it appears in the C++ signature but not in the name.
const InternalCall<void(managed::Object*, managed::String*, managed::ArrayBase*, managed::ArrayBase*)> s_WWWInitWWW(
    "ZelvoEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])");
const InternalCall<void(managed::Object*, bool)> s_WWWDestroyWWW("ZelvoEngine.WWW::DestroyWWW(System.Boolean)");
const InternalCall<bool(managed::Object*)> s_WWWGetIsDone("ZelvoEngine.WWW::get_isDone()");
const InternalCall<StringRef(managed::Object*)> s_WWWGetResponseHeadersString(
    "ZelvoEngine.WWW::get_responseHeadersString()");
const InternalCall<managed::Ref<managed::ArrayBase>(managed::Object*)> s_WWWGetBytes("ZelvoEngine.WWW::get_bytes()");
const InternalCall<StringRef(managed::Object*)> s_WWWGetError("ZelvoEngine.WWW::get_error()");
const InternalCall<managed::Ref<managed::Object>(managed::Object*, bool)> s_WWWGetTexture(
    "ZelvoEngine.WWW::GetTexture(System.Boolean)");
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_WWWGetAssetBundle(
    "ZelvoEngine.WWW::get_assetBundle()");

// The length is computed as sizeof / 2 - 1, here 12 / 2 - 1 = 5, which relies on two-byte
// characters and the closing zero.
const char16_t kStatusLinePrefix[] = u"HTTP/";
const char kStatusKey[] = "STATUS";
const char16_t kContentTypeKey[] = u"CONTENT-TYPE";
const char16_t kCharsetName[] = u"charset";

bool IsTrimmed(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Strips either quotes or white space from both ends, not both kinds in one pass, so callers chain
// passes. Quotes need not be paired. The result is a view into the caller's text and is valid only
// as long as that text.
std::u16string_view Trim(std::u16string_view text, bool quotes)
{
    auto drop = [quotes](char16_t c) { return quotes ? (c == u'\'' || c == u'"') : IsTrimmed(c); };
    while (!text.empty() && drop(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && drop(text.back()))
        text.remove_suffix(1);
    return text;
}

// Converts one UTF-16 unit at a time, so the length stays the same.
std::u16string UpperInvariant(std::u16string_view text)
{
    std::u16string upper(text);
    for (char16_t& c : upper)
        c = managed::Char::ToUpper(c);
    return upper;
}

// Folds only A to Z, on both sides, and returns the position in the unchanged text. In
// "text/plain; CHARSET = us-ascii" the needle "charset" is found at 12. An empty needle matches at
// 0.
size_t FindIgnoringAsciiCase(std::u16string_view text, std::u16string_view needle)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (needle.size() > text.size())
        return std::u16string_view::npos;
    for (size_t i = 0; i + needle.size() <= text.size(); ++i)
    {
        size_t j = 0;
        while (j < needle.size() && lower(text[i + j]) == lower(needle[j]))
            ++j;
        if (j == needle.size())
            return i;
    }
    return std::u16string_view::npos;
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::WWW, ZelvoEngine::kEngineImage, "ZelvoEngine", "WWW")
{
    builder.Sealed();
    // Private towards scripts, although C++ code can read the field directly.
    MANAGED_FIELD(m_Request).Private();
    // New has three overloads, so the function pointer type is what selects the one to register.
    MANAGED_METHOD_OVERLOAD(New, NewGet);
    MANAGED_METHOD_OVERLOAD(New, NewForm);
    MANAGED_METHOD_OVERLOAD(New, NewPost);
    MANAGED_METHOD(Dispose);
    MANAGED_METHOD(get_isDone);
    MANAGED_METHOD(get_responseHeadersString);
    MANAGED_METHOD(get_bytes);
    MANAGED_METHOD(get_error);
    MANAGED_METHOD(get_assetBundle);
    MANAGED_METHOD(GetTexture);
    MANAGED_METHOD(get_texture);
    MANAGED_METHOD(get_responseHeaders);
    MANAGED_METHOD(get_text);
    MANAGED_METHOD(get_DefaultTextEncoding);
    MANAGED_METHOD(InitWWW);
    MANAGED_METHOD(DestroyWWW);
    MANAGED_METHOD(FlattenHeaders);
    MANAGED_METHOD(ParseHeaderBlock);
    MANAGED_METHOD(ChooseTextEncoding);
}

namespace ZelvoEngine
{
managed::Ref<WWW> WWW::New(managed::Ref<managed::String> url)
{
    // Creating the object starts nothing by itself; InitWWW does that. Null body and null headers
    // make it a plain GET.
    managed::Ref<WWW> www = managed::New<WWW>();
    www->InitWWW(std::move(url), nullptr, nullptr);
    return www;
}

managed::Ref<WWW> WWW::New(managed::Ref<managed::String> url, managed::Ref<WebForm> form)
{
    managed::Ref<WWW> www = managed::New<WWW>();
    // The headers are flattened before the body is built.
    managed::Ref<managed::Array<managed::Ref<managed::String>>> headers = FlattenHeaders(form->get_headers());
    www->InitWWW(std::move(url), form->get_data(), headers);
    return www;
}

managed::Ref<WWW> WWW::New(managed::Ref<managed::String> url, managed::Ref<managed::Array<uint8_t>> postData,
                           managed::Ref<HeaderDictionary> headers)
{
    managed::Ref<WWW> www = managed::New<WWW>();
    www->InitWWW(std::move(url), std::move(postData), FlattenHeaders(std::move(headers)));
    return www;
}

// Passes true to cancel a running transfer, unlike the finalizer, which passes false.
void WWW::Dispose() { DestroyWWW(true); }

void WWW::Finalize()
{
    // A handle that holds no request has nothing to release.
    if (m_Request != nullptr)
        detail::ReleaseInFinalizer([this] { DestroyWWW(false); });
    managed::Object::Finalize();
}

bool WWW::get_isDone() { return s_WWWGetIsDone(this); }
managed::Ref<managed::String> WWW::get_responseHeadersString() { return s_WWWGetResponseHeadersString(this); }

managed::Ref<managed::Array<uint8_t>> WWW::get_bytes()
{
    // The engine call returns the general array type, which is narrowed to a byte array here.
    return managed::As<managed::Array<uint8_t>>(s_WWWGetBytes(this));
}

managed::Ref<managed::String> WWW::get_error() { return s_WWWGetError(this); }
managed::Ref<AssetBundle> WWW::get_assetBundle() { return managed::As<AssetBundle>(s_WWWGetAssetBundle(this)); }
managed::Ref<Texture2D> WWW::GetTexture(bool markNonReadable)
{
    return managed::As<Texture2D>(s_WWWGetTexture(this, markNonReadable));
}
managed::Ref<Texture2D> WWW::get_texture() { return GetTexture(false); }

managed::Ref<WWW::HeaderDictionary> WWW::get_responseHeaders()
{
    // Checked before parsing, so a script gets a clear message about the unfinished download. On a
    // disposed request get_isDone itself raises first.
    if (!get_isDone())
        managed::Throw(managed::New<ZelvoException>(
            managed::String::FromUtf8("WWW is not finished downloading yet: its response headers are not there.")));
    return ParseHeaderBlock(get_responseHeadersString());
}

managed::Ref<managed::String> WWW::get_text()
{
    // get_responseHeaders repeats this check, but testing here first makes the message speak of
    // the text.
    if (!get_isDone())
        managed::Throw(managed::New<ZelvoException>(
            managed::String::FromUtf8("WWW is not finished downloading yet: its text is not there.")));
    managed::Ref<managed::Array<uint8_t>> body = get_bytes();
    managed::Ref<managed::Encoding> encoding = ChooseTextEncoding(get_responseHeaders());
    // A missing body decodes as zero bytes, which gives an empty string.
    return encoding->GetString(body.IsNull() ? managed::Array<uint8_t>::New(0) : body);
}

// get_text does not use this: without a usable charset it decodes as UTF-8, not ASCII.
managed::Ref<managed::Encoding> WWW::get_DefaultTextEncoding() { return managed::Encoding::get_ASCII(); }

void WWW::InitWWW(managed::Ref<managed::String> url, managed::Ref<managed::Array<uint8_t>> postData,
                  managed::Ref<managed::Array<managed::Ref<managed::String>>> headers)
{
    // A null body or header list is passed on as a null pointer. The by-value parameters hold
    // their references until the call returns.
    s_WWWInitWWW(this, url.Get(), postData.Get(), headers.Get());
}

void WWW::DestroyWWW(bool cancel) { s_WWWDestroyWWW(this, cancel); }

managed::Ref<managed::Array<managed::Ref<managed::String>>> WWW::FlattenHeaders(managed::Ref<HeaderDictionary> headers)
{
    if (headers.IsNull())
        return {};
    // Two slots per header, with names at even and values at odd indexes. An empty dictionary
    // gives a zero-length array, not null.
    auto flat = managed::Array<managed::Ref<managed::String>>::New(2 * headers->get_Count());
    int32_t i = 0;
    for (const auto& pair : *headers)
    {
        (*flat)[i++] = pair.Key;
        (*flat)[i++] = pair.Value;
    }
    return flat;
}

managed::Ref<WWW::HeaderDictionary> WWW::ParseHeaderBlock(managed::Ref<managed::String> input)
{
    if (input.IsNull())
        managed::Throw<managed::ArgumentException>("The response header block is null.");
    managed::Ref<HeaderDictionary> headers = managed::New<HeaderDictionary>();
    const std::u16string_view text = input->View();
    size_t start = 0;
    bool first = true;
    while (start < text.size())
    {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view line = text.substr(start, end - start);
        // A line ends at CR, LF or CR LF.
        start = end + 1;
        // Steps over the LF of a CR LF pair, so the pair ends one line and not two. The bounds
        // test comes first because end may be the text's length or its last index.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++start;
        // The flag is used up by the first line whatever it holds, so a later line starting with
        // HTTP/ is not taken as the status.
        const bool isFirst = first;
        first = false;
        // substr shortens itself for lines under five characters, so a short line just fails the
        // comparison.
        if (isFirst && line.substr(0, sizeof(kStatusLinePrefix) / 2 - 1) == kStatusLinePrefix)
        {
            headers->set_Item(managed::String::FromUtf8(kStatusKey), managed::String::New(line));
            continue;
        }
        // Splits at the first colon followed by a space, so a value may contain ": " itself: "A:
        // b: c" gives the name "A" and the value "b: c". Empty lines fall out here too.
        const size_t colon = line.find(u": ");
        if (colon == std::u16string_view::npos)
            continue;
        // set_Item replaces an existing entry, so a repeated name keeps its last value.
        headers->set_Item(managed::String::New(UpperInvariant(line.substr(0, colon))),
                          managed::String::New(line.substr(colon + 2)));
    }
    return headers;
}

managed::Ref<managed::Encoding> WWW::ChooseTextEncoding(managed::Ref<HeaderDictionary> headers)
{
    managed::Ref<managed::String> contentType;
    // The key is looked up in upper case, the form in which ParseHeaderBlock stores names.
    // Dictionaries built elsewhere have to follow that.
    if (headers.IsNull() || !headers->TryGetValue(managed::String::New(kContentTypeKey), contentType) ||
        contentType.IsNull())
        return managed::Encoding::get_UTF8();
    const std::u16string_view value = contentType->View();
    const size_t charset = FindIgnoringAsciiCase(value, kCharsetName);
    if (charset == std::u16string_view::npos)
        return managed::Encoding::get_UTF8();
    // The search for '=' starts at the charset, so an equals sign in an earlier parameter is not
    // picked up.
    const size_t equals = value.find(u'=', charset);
    if (equals == std::u16string_view::npos)
        return managed::Encoding::get_UTF8();
    // White space, then quotes, then the white space that was inside the quotes. For "charset =
    // us-ascii; x=1" this leaves "us-ascii; x=1", and the cut below leaves "us-ascii".
    std::u16string_view name = Trim(Trim(Trim(value.substr(equals + 1), false), true), false);
    const size_t semicolon = name.find(u';');
    if (semicolon != std::u16string_view::npos)
        name = name.substr(0, semicolon);
    // Created outside the try block because the handler needs the name for its log line.
    managed::Ref<managed::String> nameText = managed::String::New(name);
    try
    {
        return managed::Encoding::GetEncoding(nameText);
    }
    catch (const managed::ManagedException&)
    {
        // An unknown charset must not keep the script from its text, so it is logged and decoding
        // goes on as UTF-8.
        Debug::Log(managed::String::FromUtf8("Unsupported charset in the response, decoding as UTF-8: " +
                                             nameText->ToUtf8()));
        return managed::Encoding::get_UTF8();
    }
}
}  // namespace ZelvoEngine
