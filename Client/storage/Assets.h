#pragma once
// Downloadable assets: for a list of names the asset service reports each
// asset's hash, download URL and size; the asset cache brings the files on
// the device up to date (a stored copy whose hash and length match is used,
// anything else is downloaded) and the caller gets their local paths, or the
// metadata alone. Work runs on up to 16 worker threads; results arrive on the
// pumping thread, and none after the service is destroyed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace svc {

class Identity;
class IdentityBase;

class Assets
{
public:
    enum ErrorCode : int32_t
    {
        ERROR_ASSETS_NOT_FOUND = -1,
        ERROR_LOAD_FAILED = -100,
    };

    struct Info
    {
        std::string name;
        std::string hash;
        std::string url;
        uint64_t size = 0;

        // name, " ", hash, " ", url.
        std::string toString() const;
    };

    using Paths = std::map<std::string, std::string>;
    using Infos = std::map<std::string, Info>;
    using LoadSuccess = std::function<void(const Paths&)>;
    using MetadataSuccess = std::function<void(const Infos&)>;
    using Failure = std::function<void(const std::vector<std::string>& requested,
                                       const std::vector<std::string>& failed, ErrorCode code,
                                       const std::string& message)>;
    // (assets done, names still pending, total bytes, bytes done).
    using Progress = std::function<void(const Paths&, const std::vector<std::string>&, double, double)>;

    // A null identity throws svc::Exception "Assets: Identity is null.".
    explicit Assets(Identity* identity);
    explicit Assets(IdentityBase* identity);
    // Returns at once; running work ends on its own and calls nothing.
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    void load(const std::vector<std::string>& names, const LoadSuccess& onSuccess, const Failure& onFailure,
              const Progress& onProgress = Progress());
    void loadMetadata(const std::vector<std::string>& names, const MetadataSuccess& onSuccess,
                      const Failure& onFailure);
    void loadMetadata(const MetadataSuccess& onSuccess, const Failure& onFailure);

    // The full path of the stored file; "" when there is none (or for ""). A name that is not a plain
    // file name ("/", "\\", "..", NUL, leading dot) throws std::invalid_argument.
    std::string getLocalPath(const std::string& name);
    // The hash the stored file was downloaded for; "" without a stored file. Names as above.
    std::string getLocalHash(const std::string& name);

    class Impl;

private:
    Impl* m_impl;
};

}
