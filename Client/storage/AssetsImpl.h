#pragma once
// The asset cache behind the assets service: files under "assets_service/"
// in the application-data folder, each with the server hash it was downloaded
// for in the cloud registry ("assets#" + name). One object serves one run on
// a worker thread; runs of different objects share only the files, the
// registry, and a lock per name that keeps two downloads of one asset apart.

#include <functional>
#include <string>
#include <vector>

#include "Client/storage/Assets.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class HttpDataWriter;

namespace storage {

class AssetsImpl
{
public:
    // Hands a result to the pumping thread (or drops it once the service is gone).
    using Post = std::function<void(const std::function<void()>&)>;

    AssetsImpl(IdentityBase* identity, const Post& post);

    // Fetches the metadata, then brings the assets up to date; one callback at the end.
    void load(const std::vector<std::string>& names, const Assets::LoadSuccess& onSuccess,
              const Assets::Failure& onFailure, const Assets::Progress& onProgress);
    void loadMetadata(const std::vector<std::string>& names, const Assets::MetadataSuccess& onSuccess,
                      const Assets::Failure& onFailure);

    // Name to full local path for every listed asset; throws svc::Exception when a download fails.
    Assets::Paths loadFromAssetInfo(const Assets::Infos& infos);
    void loadFromServerAndSave(const Assets::Info& info);
    // One GET without credentials into the writer; the response text.
    std::string loadResource(const std::string& url, HttpDataWriter* writer);
    void reportHttpProgressFunction(double bytes);

    std::string getLocalPath(const std::string& name);
    std::string getLocalHash(const std::string& name);

    // The assets and failed names the service lists for the names.
    void fetchAssetInfo(const std::vector<std::string>& names, Assets::Infos& infos,
                        std::vector<std::string>& failed);

private:
    void bringUpToDate(const Assets::Info& info);
    void postLoadFailure(const std::vector<std::string>& names, const std::string& message,
                         const Assets::Failure& onFailure);

    lang::Ptr<IdentityBase> m_identity;
    Post m_post;
    double m_totalBytes = 0;
    double m_loadedBytes = 0;
    double m_currentBytes = 0;
    Assets::Progress m_progress;
    Assets::Paths m_loaded;
    std::vector<std::string> m_pending;
};

// False for a name that is not a plain file name: empty, with "/", "\\", "..", a NUL, or a leading dot.
bool isSafeAssetName(const std::string& name);
// "assets_service/" + name.
std::string assetFileName(const std::string& name);

}
}
