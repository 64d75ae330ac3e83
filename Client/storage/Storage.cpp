#include "Client/storage/Storage.h"

#include "Client/core/Exception.h"
#include "Client/identity/Identity.h"
#include "Client/storage/StorageImpl.h"

namespace svc {

Storage::Storage(Identity* identity, KeyScope scope)
{
    if (identity == nullptr)
        throw Exception("Storage: Identity is null.");
    m_impl = std::make_shared<Impl>(identity->getIdentityLevel2(), scope);
}

Storage::~Storage()
{
    m_impl->close();
}

void Storage::set(const std::string& key, const std::string& value, const SetSuccess& onSuccess,
                  const ConflictFailure& onFailure, UploadMode mode)
{
    m_impl->set(key, value, onSuccess, onFailure, mode);
}

void Storage::set(const std::string& key, const std::string& value, const SetSuccess& onSuccess,
                  const Failure& onFailure, const Resolver& resolver, UploadMode mode)
{
    m_impl->set(key, value, onSuccess, onFailure, resolver, mode);
}

void Storage::get(const std::string& key, const GetSuccess& onSuccess, const Failure& onFailure)
{
    m_impl->start([impl = m_impl.get(), key, onSuccess, onFailure]() { impl->get(key, onSuccess, onFailure); });
}

void Storage::getFromAccounts(const std::vector<std::string>& accountIds, const std::string& key,
                              const AccountsSuccess& onSuccess, const Failure& onFailure)
{
    m_impl->getFromAccounts(accountIds, key, onSuccess, onFailure);
}

}
