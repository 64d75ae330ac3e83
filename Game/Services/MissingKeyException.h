#pragma once
// MissingKeyException: a lookup by a key that the table does not hold.
#include "Platform/Managed/Exception.h"

namespace Game
{
class MissingKeyException : public managed::SystemException
{
    MANAGED_CLASS(MissingKeyException, managed::SystemException)
public:
    using SystemException::SystemException;
};
}  // namespace Game
