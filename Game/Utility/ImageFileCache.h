#pragma once
// ImageFileCache: the promotion panel's downloads (documents, textures, font files) kept in a folder
// under the temporary cache path, so that later runs read them from disk. Files are named after
// their URL (URL-safe Base64 of it, cut with a digest of the whole URL when long); every file used in
// a run is marked, and DeleteUnused removes the others. Only http and https URLs are fetched, bodies
// above kMaxDownloadBytes are refused, and only whole, successful downloads are written (through a
// temporary file renamed into place).
#include <set>
#include <string>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
class WWW;
}

namespace Game
{
class ImageFileCache final : public managed::Object
{
    MANAGED_CLASS(ImageFileCache, managed::Object)
public:
    static constexpr int32_t kMaxDownloadBytes = 16 << 20;
    static constexpr int32_t kMaxNameLength = 200;

    ImageFileCache();
    // The folder at that path instead of the temporary cache path's.
    explicit ImageFileCache(managed::Ref<managed::String> folder);

    // The file's text, marked used; empty when the file is missing.
    managed::Ref<managed::String> ReadText(managed::Ref<managed::String> fileName);
    // Replaces the file (made with its folder when missing) and marks it; unchanged text is not
    // written again.
    void WriteText(managed::Ref<managed::String> fileName, managed::Ref<managed::String> text);
    // Fetches the URL, from the cache when a non-empty copy is there, into `request`; a refused URL
    // leaves `request` null. The caller reads `request` after the routine ends.
    managed::IEnumerator Download(managed::Ref<managed::String> url);
    // Whether the last download has no usable answer (refused, failed or too large).
    bool DownloadFailed();
    // Deletes the folder's files that no read, write or download of this run marked.
    void DeleteUnused();
    bool IsMarked(managed::Ref<managed::String> fileName) const;

    static managed::Ref<managed::String> EncodeName(managed::Ref<managed::String> url);
    // The URL of a name that was not cut; empty otherwise.
    static managed::Ref<managed::String> DecodeName(managed::Ref<managed::String> fileName);
    // Whether the URL is one the cache fetches: http or https.
    static bool IsAllowedUrl(managed::Ref<managed::String> url);

    managed::Ref<managed::String> directory;
    managed::Ref<ZelvoEngine::WWW> request;

private:
    void Mark(const managed::Ref<managed::String>& fileName);
    managed::Ref<managed::String> PathOf(const managed::Ref<managed::String>& fileName) const;
    void EnsureDirectory();

    std::set<std::u16string> m_UsedNames;
    bool m_Refused = false;
};
}  // namespace Game
