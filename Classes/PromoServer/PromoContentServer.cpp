#include "Classes/PromoServer/PromoContentServer.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kFilePrefix = "/promo/";
// Larger than anything the panel takes (its downloads stop at 16 MB).
constexpr std::uintmax_t kLargestServedFile = 32u * 1024u * 1024u;

// A guest session whose tokens the stand-in never checks again.
constexpr const char* kSessionAnswer =
    R"({"userAuth":{"accessToken":"local-access","refreshToken":"local-refresh","expiresIn":86400},)"
    R"("segments":[],"profile":{"accountId":"local-guest","publicAccountId":"local-guest",)"
    R"("personal":{"nickName":"local-guest"}},"config":{}})";

// The value of the first field of the name in a form body; "" when it is missing.
std::string FormField(const std::string& body, const std::string& name)
{
    httplib::Params fields;
    // The parser splits the pairs and decodes their escapes, so names are compared whole:
    // "xctx=cross_promo" holds no field "ctx". It belongs to httplib's detail namespace, which an
    // upgrade of the library may change.
    httplib::detail::parse_query_text(body, fields);
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

// Compares whole path components, not characters: for the folder /a/b the file /a/bc/x fails at
// "bc", while /a/b/x passes. Both paths have to be canonical, since a ".." or a link left in them
// would be taken as a plain name. The folder itself is not inside itself.
bool Inside(const fs::path& folder, const fs::path& file)
{
    auto f = folder.begin();
    auto p = file.begin();
    for (; f != folder.end(); ++f, ++p)
        if (p == file.end() || *f != *p)
            return false;
    return p != file.end();
}

std::string ContentTypeOf(const fs::path& file)
{
    const std::string extension = file.extension().string();
    // The comparison is case-sensitive, so "A.PNG" goes out as application/octet-stream.
    if (extension == ".json")
        return "application/json";
    if (extension == ".png")
        return "image/png";
    return "application/octet-stream";
}
}  // namespace

// Handlers run on httplib's threads and read the folder and the port without a lock; this holds
// because both are set before listening begins and stay unchanged afterwards.
class PromoContentServer::Impl
{
public:
    explicit Impl(fs::path folder) : m_Folder(std::move(folder)) {}

    bool Start(int port, std::string& error)
    {
        m_Server.Post("/session/1/apps/.+/sessions", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kSessionAnswer, "application/json");
        });
        m_Server.Post("/ads/1.0/ad", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(AdAnswer(request.body), "application/json");
        });
        m_Server.Post("/ads/1.0/track/.+", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("OK", "text/plain");
        });
        m_Server.Get("/identity/2.0/time", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"time\":" + std::to_string(std::time(nullptr)) + "}", "application/json");
        });
        m_Server.Get("/promo/.*", [this](const httplib::Request& request, httplib::Response& response) {
            ServeFile(request.path, response);
        });
        // One request a connection: stopping then never waits for an idle client.
        m_Server.set_keep_alive_max_count(1);
        // Both ways of binding are brought to one result, the port or -1: 4000 gives 4000 or -1,
        // and 0 gives whatever port the system chose.
        const int bound = port == 0 ? m_Server.bind_to_any_port("127.0.0.1")
                                    : (m_Server.bind_to_port("127.0.0.1", port) ? port : -1);
        if (bound <= 0)
        {
            // Appended piece by piece: a literal put before a temporary string trips a false
            // -Wrestrict in the optimised build.
            error = "cannot listen on 127.0.0.1";
            if (port != 0)
            {
                error += ':';
                error += std::to_string(port);
            }
            return false;
        }
        // Has to come before the thread starts, because ad answers build their URL from it.
        m_Port = bound;
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // Stop does nothing before the accept loop runs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_Server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return true;
    }

    void Stop()
    {
        // Not joinable means never started or already joined, so a second call does nothing.
        if (!m_Thread.joinable())
            return;
        m_Server.stop();
        // Destroying a thread that is still joinable ends the program, so this join has to happen
        // before the object goes away.
        m_Thread.join();
    }

    int m_Port = 0;

private:
    std::string AdAnswer(const std::string& form) const
    {
        if (FormField(form, "ctx") != kPlacement)
            return "{}";
        return R"({"type":"ad","adType":"banner","contentType":"image","content":"http://127.0.0.1:)" +
               std::to_string(m_Port) + kFilePrefix + kDocumentName + "\"}";
    }

    void ServeFile(const std::string& path, httplib::Response& response) const
    {
        // Set first, so that each early return below leaves a 404.
        response.status = 404;
        // The route matches only paths that begin with the prefix, so the cut stays in range:
        // "/promo/sub/font.bin" gives "sub/font.bin".
        const std::string name = path.substr(std::string(kFilePrefix).size());
        // Joining an absolute name would replace the folder instead of extending it, and a NUL
        // would cut the name short in the system calls.
        if (name.empty() || name.find('\0') != std::string::npos || fs::path(name).is_absolute())
            return;
        std::error_code failed;
        // Resolves ".." and links first, so the check that follows sees where the file really
        // lies; a missing file fails here.
        const fs::path file = fs::canonical(m_Folder / name, failed);
        if (failed || !Inside(m_Folder, file) || !fs::is_regular_file(file, failed))
            return;
        const std::uintmax_t size = fs::file_size(file, failed);
        if (failed || size > kLargestServedFile)
            return;
        std::ifstream stream(file, std::ios::binary);
        if (!stream)
            return;
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // A file that changed size or broke off while being read is answered 404 rather than sent
        // in part.
        if (bytes.size() != size)
            return;
        response.status = 200;
        response.set_content(bytes, ContentTypeOf(file).c_str());
    }

    fs::path m_Folder;  // canonical
    httplib::Server m_Server;
    std::thread m_Thread;
};

PromoContentServer::PromoContentServer(std::string folder) : m_Folder(std::move(folder)) {}

PromoContentServer::~PromoContentServer() { Stop(); }

bool PromoContentServer::Start(int port, std::string& error)
{
    std::error_code failed;
    // Requested files are compared with this path after their links are resolved, so a folder that
    // is itself reached through a link must be resolved too, or none of its files would count as
    // inside.
    const fs::path folder = fs::canonical(m_Folder, failed);
    if (failed || !fs::is_directory(folder, failed))
    {
        error = "\"" + m_Folder + "\" is not a folder";
        return false;
    }
    auto impl = std::make_unique<Impl>(folder);
    // On failure the new object is dropped, and the port and any earlier server stay as they were.
    if (!impl->Start(port, error))
        return false;
    m_Port = impl->m_Port;
    m_Impl = std::move(impl);
    return true;
}

void PromoContentServer::Stop()
{
    // Null until a Start succeeds. The object and the port are kept after stopping, so BaseUrl
    // still gives the last address.
    if (m_Impl)
        m_Impl->Stop();
}

std::string PromoContentServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
