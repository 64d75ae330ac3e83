#pragma once
// The asset service of the cloud fake and its file host, on the fake's server:
// - GET "/apdrive/1/apps/<client id>/assets" with one "name" per asset,
//   authorised by any access token the identity service issued (401 otherwise):
//   {"assets": [{"name", "url", "hash", "size"}...], "failedAssets": [...]}
//   for the named assets (every asset without names); unknown names and names
//   marked failed are listed as failed. It can answer 404 with the full body.
// - GET "/files/<name>": the asset's bytes, plainly, chunked, slowly, cut short
//   (fewer bytes than announced), as a 500 error page, or dropped after the head.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeAssetService
{
public:
    enum FileMode
    {
        Plain,
        Chunked,
        Slow,       // the body held back a little before it is sent
        CutShort,   // half the bytes of the announced size
        ErrorPage,  // 500 with an HTML page
        Dropped,    // the head, then a closed connection
    };

    explicit FakeAssetService(CloudFake& fake);

    std::string infoPath() const;
    static std::string filePath(const std::string& name);

    // Serves the bytes under the name, announced with their size and the hash "h-" + name + "-" + version.
    void addAsset(const std::string& name, const std::string& bytes, int version = 1);
    // A deterministic file of the size.
    void addAssetOfSize(const std::string& name, uint64_t size, int version = 1);
    void setFileMode(const std::string& name, FileMode mode);
    // The asset's entry in answers, as raw JSON text, in place of the built one.
    void setEntry(const std::string& name, const std::string& json);
    void markFailed(const std::string& name);
    // Answers every info request with 404 and the full body.
    void setAnswer404(bool answer404);
    // Leaves "failedAssets" out of the answers.
    void setOmitFailed(bool omit);

    std::string hashOf(const std::string& name) const;
    std::string fileUrl(const std::string& name) const;
    size_t downloads(const std::string& name) const;

private:
    struct Hosted
    {
        std::string bytes;
        std::string hash;
        FileMode mode = Plain;
        std::string entry;
    };

    LoopbackReply answer(const RecordedRequest& request);
    std::string entryOf(const std::string& name, const Hosted& asset) const;

    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    std::map<std::string, Hosted> m_assets;
    std::set<std::string> m_failed;
    bool m_answer404 = false;
    bool m_omitFailed = false;
};

}
