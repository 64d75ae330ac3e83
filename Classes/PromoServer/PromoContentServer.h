#pragma once
// The player's stand-in for the cloud services in test runs (--promo-server): an HTTP server on
// 127.0.0.1 that answers just what the cloud client asks on its way to the cross-promotion panel's
// content, and serves that content from a folder of ours.
//
// - POST "/session/1/apps/<client>/sessions": a session for a local guest (no check of the login).
// - POST "/ads/1.0/ad": for the placement "cross_promo" (the form's "ctx") an image banner whose
//   content is "<base>/promo/document.json"; "{}" (no ad) for every other placement.
// - POST "/ads/1.0/track/<event>": "OK".
// - GET "/identity/2.0/time": {"time": <seconds now>}.
// - GET "/promo/<file>": the bytes of that regular file of the folder. A name that leads outside
//   the folder (through "..", an absolute path or a link) is answered 404, like a missing file.
// Anything else is answered 404.

#include <memory>
#include <string>

class PromoContentServer
{
public:
    static constexpr const char* kPlacement = "cross_promo";
    static constexpr const char* kDocumentName = "document.json";

    explicit PromoContentServer(std::string folder);
    ~PromoContentServer();
    PromoContentServer(const PromoContentServer&) = delete;
    PromoContentServer& operator=(const PromoContentServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: one the system picks); false with the reason when the
    // folder is not a folder or the port cannot be had.
    bool Start(int port, std::string& error);
    // Stops answering; waits for the requests under way.
    void Stop();

    int Port() const { return m_Port; }
    // "http://127.0.0.1:<port>": what the client takes as its server.
    std::string BaseUrl() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_Impl;
    std::string m_Folder;
    int m_Port = 0;
};
