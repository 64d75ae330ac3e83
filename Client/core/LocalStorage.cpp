#include "Client/core/LocalStorage.h"

#include "Client/core/LocalStorageImpl.h"

namespace svc {

LocalStorage::LocalStorage(const std::string& fileName) : m_impl(std::make_unique<LocalStorageImpl>(fileName)) {}

LocalStorage::~LocalStorage() = default;

void LocalStorage::save()
{
    m_impl->save();
}

const std::string& LocalStorage::getContent() const
{
    return m_impl->getContent();
}

void LocalStorage::setContent(const std::string& content)
{
    m_impl->setContent(content);
}

}
