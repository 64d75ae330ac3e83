#include "Client/ads/Ads.h"

#include "Client/core/Exception.h"

namespace svc {

Ads::Ads(Identity* identity) : m_identity(identity)
{
    if (identity == nullptr)
        throw Exception("Ads: Identity is null.");
}

Ads::~Ads() = default;

}
