#include "Quillon/source/pf/VendorIdentifier.h"

#include <atomic>

#include "Quillon/source/pf/UUID.h"

namespace pf {

namespace {

std::atomic<VendorIdentifierQuery> g_query(nullptr);

}

std::string queryIdentifierForVendor()
{
    const VendorIdentifierQuery query = g_query.load();
    if (query != nullptr)
        return query();
    return UUID().generateUUID();
}

void setVendorIdentifierQuery(VendorIdentifierQuery query)
{
    g_query.store(query);
}

}
