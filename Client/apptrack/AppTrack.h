#pragma once
// Stand-in for app tracking until its own library lands: only what the bindings' service class
// needs of it (construction over the identity and the host's parameters, which it keeps). It
// loads no tracking package and reports nothing.

#include <string>

namespace svc {

class Identity;

class AppTrack
{
public:
    struct Params
    {
        // The package's name: its adapter is this name followed by "Sdk".
        std::string sdkName;
        std::string publisherId;
        std::string appId;
        bool debugMode = false;
    };

    // A null identity throws svc::Exception: the service needs one.
    AppTrack(Identity* identity, const Params& params);
    ~AppTrack();
    AppTrack(const AppTrack&) = delete;
    AppTrack& operator=(const AppTrack&) = delete;

    const Params& getParams() const { return m_params; }

private:
    Identity* m_identity;
    Params m_params;
};

}
