// peerservices <facilitator|proxy|tester|master> [--port <n>] [--bind <address>]
// Runs one of our network services until SIGINT or SIGTERM, printing the port it listens on.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/PeerServices/ConnectionTesterService.h"
#include "tools/PeerServices/Facilitator.h"
#include "tools/PeerServices/MasterServer.h"
#include "tools/PeerServices/ProxyServer.h"
#include "tools/PeerServices/ServiceDefaults.h"

namespace
{
volatile std::sig_atomic_t g_Stop = 0;

void OnSignal(int)
{
    g_Stop = 1;
}

template <class Service>
int Run(Service& service, uint16_t port, const char* bind, const char* name)
{
    if (!service.Start(port, bind))
    {
        std::fprintf(stderr, "peerservices: the %s cannot listen on port %u\n", name, static_cast<unsigned>(port));
        return 1;
    }
    std::printf("%s listening on port %u\n", name, static_cast<unsigned>(service.GetPort()));
    std::fflush(stdout);
    while (!g_Stop)
    {
        service.Poll();
        service.GetPeer().WaitForTraffic(50);
    }
    service.Stop();
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: peerservices <facilitator|proxy|tester|master> [--port <n>] [--bind <address>]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string kind = argv[1];
    long port = -1;
    const char* bind = nullptr;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return Usage();
        }
        else if (std::strcmp(argv[i], "--bind") == 0 && i + 1 < argc)
            bind = argv[++i];
        else
            return Usage();
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    using namespace peerservices;
    if (kind == "facilitator")
    {
        Facilitator service;
        return Run(service, static_cast<uint16_t>(port >= 0 ? port : kFacilitatorPort), bind, "facilitator");
    }
    if (kind == "proxy")
    {
        ProxyServer service;
        return Run(service, static_cast<uint16_t>(port >= 0 ? port : kProxyServerPort), bind, "proxy");
    }
    if (kind == "tester")
    {
        ConnectionTesterService service;
        return Run(service, static_cast<uint16_t>(port >= 0 ? port : kConnectionTesterPort), bind, "tester");
    }
    if (kind == "master")
    {
        MasterServer service;
        return Run(service, static_cast<uint16_t>(port >= 0 ? port : kMasterServerPort), bind, "master server");
    }
    return Usage();
}
