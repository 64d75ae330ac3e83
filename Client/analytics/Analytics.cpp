#include "Client/analytics/Analytics.h"

#include "Client/analytics/AnalyticsImpl.h"
#include "Client/core/Exception.h"
#include "Client/identity/Identity.h"
#include "Quillon/source/lang/Analytics.h"

namespace svc {

namespace {

IdentityBase* identityBaseOf(Identity* identity)
{
    if (identity == nullptr)
        throw Exception("Identity cannot be null when creating Analytics");
    return identity->getIdentityBase();
}

}

Analytics::Analytics(Identity* identity) : m_impl(new Impl(identityBaseOf(identity))) {}

Analytics::~Analytics()
{
    delete m_impl;
}

void Analytics::log(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    lang::analytics::log(name, parameters);
}

void Analytics::log(const std::string& name)
{
    lang::analytics::log(name, {});
}

}
