#include "Client/apptrack/AppTrack.h"

#include "Client/core/Exception.h"

namespace svc {

AppTrack::AppTrack(Identity* identity, const Params& params) : m_identity(identity), m_params(params)
{
    if (identity == nullptr)
        throw Exception("AppTrack: Identity is null.");
}

AppTrack::~AppTrack() = default;

}
