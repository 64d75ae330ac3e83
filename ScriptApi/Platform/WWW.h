#pragma once
// ZelvoEngine.WWW: the script-level handle of one web request that the engine runs in the background.
// Script code polls isDone or yields the object from a coroutine (resumed the frame after the download
// ends), then reads the body as bytes, text, a texture or an asset bundle. Reading after Dispose raises "WWW class
// has already been disposed."; request errors never raise, they appear in error.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Text/Encoding.h"

namespace ZelvoEngine
{
class AssetBundle;
class Texture2D;
class WebForm;

// Dispose is a plain method: an interface base would sit where the engine reads the request, the
// first field after the object header.
class WWW final : public managed::Object
{
    MANAGED_CLASS(WWW, managed::Object)
public:
    using HeaderDictionary = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;

    void* m_Request = nullptr;

    // A GET.
    static managed::Ref<WWW> New(managed::Ref<managed::String> url);
    // A POST of the form's body with its content type.
    static managed::Ref<WWW> New(managed::Ref<managed::String> url, managed::Ref<WebForm> form);
    // A POST of the bytes (a GET when they are empty) with the headers in the dictionary's order.
    static managed::Ref<WWW> New(managed::Ref<managed::String> url, managed::Ref<managed::Array<uint8_t>> postData,
                                 managed::Ref<HeaderDictionary> headers);

    void Dispose();
    // Releases the request without cancelling it; an error is logged, never raised.
    void Finalize() override;

    bool get_isDone();
    managed::Ref<managed::String> get_responseHeadersString();
    // Empty while the download runs; a fresh copy after it.
    managed::Ref<managed::Array<uint8_t>> get_bytes();
    managed::Ref<managed::String> get_error();
    // Null while the download runs.
    managed::Ref<AssetBundle> get_assetBundle();
    // A new texture of the downloaded picture on every call; the built-in 8 x 8 picture while the
    // download runs or for bytes that are no picture. Null for a cached download.
    managed::Ref<Texture2D> GetTexture(bool markNonReadable);
    managed::Ref<Texture2D> get_texture();
    // ZelvoException before the download has finished.
    managed::Ref<HeaderDictionary> get_responseHeaders();
    managed::Ref<managed::String> get_text();
    static managed::Ref<managed::Encoding> get_DefaultTextEncoding();

    void InitWWW(managed::Ref<managed::String> url, managed::Ref<managed::Array<uint8_t>> postData,
                 managed::Ref<managed::Array<managed::Ref<managed::String>>> headers);
    void DestroyWWW(bool cancel);

    // Name and value pairs in the dictionary's order; null for null.
    static managed::Ref<managed::Array<managed::Ref<managed::String>>> FlattenHeaders(managed::Ref<HeaderDictionary> headers);
    // The header block as a dictionary: the status line under "STATUS", other names upper-cased, the
    // later of two equal names kept, lines without ": " skipped. ArgumentException for null.
    static managed::Ref<HeaderDictionary> ParseHeaderBlock(managed::Ref<managed::String> input);
    // The encoding the content type's charset names; UTF-8 without one or for one it does not know
    // (logged).
    static managed::Ref<managed::Encoding> ChooseTextEncoding(managed::Ref<HeaderDictionary> headers);
};
}  // namespace ZelvoEngine
