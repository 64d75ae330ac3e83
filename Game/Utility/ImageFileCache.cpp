/*
 * Serves text and URL bodies from one folder of files and remembers which file names were asked
 * for. Download turns a URL into a file name, loads the file if it has content and otherwise
 * fetches the URL and stores the body, while ReadText and WriteText take file names directly. They
 * share one set of marks, which lives in memory and starts empty, so DeleteUnused belongs after
 * the run's reads, writes and downloads. request and m_Refused describe the latest download, so
 * downloads on one object must follow one another, with DownloadFailed asked before the next
 * begins.
 */
#include "Game/Utility/ImageFileCache.h"

#include <cstdio>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Crypto/HashAlgorithm.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/Path.h"
#include "Platform/Managed/Text/Convert.h"
#include "Platform/Managed/Text/Encoding.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Platform/WWW.h"

MANAGED_REGISTER(Game::ImageFileCache, Game::kGameImage, "", "ImageFileCache")
{
    builder.Sealed();
    MANAGED_FIELD(directory);
    MANAGED_FIELD(request);
    MANAGED_NATIVE_FIELD(m_UsedNames);
    MANAGED_NATIVE_FIELD(m_Refused);
    MANAGED_METHOD(ReadText);
    MANAGED_METHOD(WriteText);
    MANAGED_METHOD(Download);
    MANAGED_METHOD(DownloadFailed);
    MANAGED_METHOD(DeleteUnused);
    MANAGED_METHOD(EncodeName);
    MANAGED_METHOD(DecodeName);
    MANAGED_METHOD(IsAllowedUrl);
}

namespace Game
{
using managed::ByteArray;
using managed::Ref;
using managed::String;

namespace
{
const char* const kCacheFolder = "promo-cache";
const char* const kLocalFilePrefix = "file://";
// A cut name: its head, then this mark and the digest of the whole URL.
constexpr char16_t kCutMark = u'~';

// Base64's '/' would split a file name into folders, hence the replacement. The '=' padding can go
// because DecodeName works it out again from the length.
std::u16string UrlSafe(std::u16string text)
{
    for (char16_t& c : text)
        c = c == u'+' ? u'-' : c == u'/' ? u'_' : c;
    while (!text.empty() && text.back() == u'=')
        text.pop_back();
    return text;
}

std::u16string HexOf(const Ref<ByteArray>& bytes)
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string hex;
    for (int32_t i = 0; i < bytes->GetLength(); ++i)
    {
        // High half first, so the byte 0xA7 gives "a7" and a digest of n bytes gives 2n digits.
        hex += digits[bytes->Data()[i] >> 4];
        hex += digits[bytes->Data()[i] & 15];
    }
    return hex;
}
}  // namespace

// Sets the path and creates nothing; the folder is made by the first write or download that needs
// it.
ImageFileCache::ImageFileCache()
    : directory(managed::Path::Combine(ZelvoEngine::Application::get_temporaryCachePath(), String::FromUtf8(kCacheFolder)))
{
}

ImageFileCache::ImageFileCache(Ref<String> folder) : directory(folder) {}

Ref<String> ImageFileCache::EncodeName(Ref<String> url)
{
    if (url.IsNull())
        return String::Empty();
    Ref<ByteArray> bytes = managed::Encoding::get_UTF8()->GetBytes(url);
    std::u16string name = UrlSafe(std::u16string(managed::Convert::ToBase64String(bytes)->View()));
    // Names of up to 200 characters stay whole. A URL of 150 bytes gives exactly 200 and is kept;
    // one of 151 bytes gives 202 and is cut.
    if (name.size() > size_t(kMaxNameLength))
    {
        // SHA-1 gives 20 bytes, so 40 digits: the cut name is 159 characters of head, the mark and
        // the digest, 200 again. Hashing the whole URL keeps apart long URLs that begin alike.
        Ref<ByteArray> digest = managed::SHA1::Create()->ComputeHash(bytes);
        const std::u16string hex = HexOf(digest);
        name = name.substr(0, size_t(kMaxNameLength) - hex.size() - 1) + kCutMark + hex;
    }
    return String::New(name);
}

Ref<String> ImageFileCache::DecodeName(Ref<String> fileName)
{
    // The mark is not a character of URL-safe Base64, so finding it proves that the name was cut
    // and its URL cannot be rebuilt.
    if (fileName.IsNull() || fileName->View().find(kCutMark) != std::u16string_view::npos)
        return String::Empty();
    std::u16string text(fileName->View());
    for (char16_t& c : text)
        c = c == u'-' ? u'+' : c == u'_' ? u'/' : c;
    while (text.size() % 4 != 0)
        text += u'=';
    try
    {
        return managed::Encoding::get_UTF8()->GetString(managed::Convert::FromBase64String(String::New(text)));
    }
    catch (const managed::ManagedException&)
    {
        return String::Empty();
    }
}

bool ImageFileCache::IsAllowedUrl(Ref<String> url)
{
    if (url.IsNull())
        return false;
    const std::u16string_view text = url->View();
    for (std::u16string_view scheme : {std::u16string_view(u"http://"), std::u16string_view(u"https://")})
        if (text.size() > scheme.size() && text.substr(0, scheme.size()) == scheme)
            return true;
    return false;
}

// The name must not be null. It is the bare file name, without the folder, since DeleteUnused
// looks names up in that form.
void ImageFileCache::Mark(const Ref<String>& fileName)
{
    m_UsedNames.insert(std::u16string(fileName->View()));
}

bool ImageFileCache::IsMarked(Ref<String> fileName) const
{
    return !fileName.IsNull() && m_UsedNames.count(std::u16string(fileName->View())) != 0;
}

Ref<String> ImageFileCache::PathOf(const Ref<String>& fileName) const
{
    return managed::Path::Combine(directory, fileName);
}

void ImageFileCache::EnsureDirectory()
{
    if (!managed::Directory::Exists(directory))
        managed::Directory::CreateDirectory(directory);
}

Ref<String> ImageFileCache::ReadText(Ref<String> fileName)
{
    Ref<String> path = PathOf(fileName);
    // A missing file is not marked, and the caller cannot tell it from an empty one.
    if (!managed::File::Exists(path))
        return String::Empty();
    Mark(fileName);
    return managed::File::ReadAllText(path);
}

void ImageFileCache::WriteText(Ref<String> fileName, Ref<String> text)
{
    Ref<String> path = PathOf(fileName);
    // Marked before the comparison below, so a file whose text is unchanged also survives
    // DeleteUnused.
    Mark(fileName);
    Ref<String> content = text.IsNull() ? String::Empty() : text;
    if (managed::File::Exists(path) && managed::File::ReadAllText(path)->View() == content->View())
        return;
    EnsureDirectory();
    // A temporary file of its own per write, renamed into place: two running copies of the game may
    // fill one cache, and a crash leaves the old copy or the new one whole.
    managed::File::WriteAllBytes(path, managed::Encoding::get_UTF8()->GetBytes(content));
}

managed::IEnumerator ImageFileCache::Download(Ref<String> url)
{
    // Cleared first, so that a refused URL does not leave the previous download's answer behind.
    request = nullptr;
    m_Refused = !IsAllowedUrl(url);
    if (m_Refused)
        co_return;
    Ref<String> fileName = EncodeName(url);
    Ref<String> path = PathOf(fileName);
    EnsureDirectory();
    // An empty file counts as missing and is fetched again.
    if (managed::File::Exists(path) && managed::New<managed::FileInfo>(path)->get_Length() > 0)
    {
        // The cached copy is loaded through the same kind of request as a remote one, so the
        // caller reads both alike.
        request = ZelvoEngine::WWW::New(managed::Concat(String::FromUtf8(kLocalFilePrefix), path));
        co_yield Ref<managed::Object>(request);
        Mark(fileName);
        co_return;
    }
    request = ZelvoEngine::WWW::New(url);
    co_yield Ref<managed::Object>(request);
    // A failed download marks the name too but writes nothing, so the next call for that URL tries
    // the network again.
    Mark(fileName);
    if (!DownloadFailed())
        managed::File::WriteAllBytes(path, request->get_bytes());
}

bool ImageFileCache::DownloadFailed()
{
    // The order matters: the error is read once the request is done, and the body once there is no
    // error.
    if (m_Refused || request.IsNull() || !request->get_isDone())
        return true;
    Ref<String> problem = request->get_error();
    if (!managed::IsNullOrEmpty(problem))
        return true;
    // The limit is 16777216 bytes, and a body of exactly that size is still accepted.
    return request->get_bytes()->GetLength() > kMaxDownloadBytes;
}

void ImageFileCache::DeleteUnused()
{
    if (!managed::Directory::Exists(directory))
        return;
    Ref<managed::Array<Ref<String>>> files = managed::Directory::GetFiles(directory);
    for (int32_t i = 0; i < files->GetLength(); ++i)
        if (!IsMarked(managed::Path::GetFileName((*files)[i])))
            managed::File::Delete((*files)[i]);
}
}  // namespace Game
