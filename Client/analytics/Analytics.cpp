#include "Client/analytics/Analytics.h"

#include "Client/core/Exception.h"

namespace svc {

Analytics::Analytics(Identity* identity) : m_identity(identity)
{
    if (identity == nullptr)
        throw Exception("Analytics: Identity is null.");
}

Analytics::~Analytics() = default;

}
