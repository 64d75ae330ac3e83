#pragma once
// The conflict resolver of a storage write bound to the storage director's slot. Script code that
// answers null refuses the write: the resolver then throws, which the storage reports as a failed
// write (invalid arguments) instead of storing an empty value.
#include <functional>
#include <string>

#include "Client/storage/Storage.h"

namespace svc::bind {

Storage::Resolver refusingNullAnswer(const Storage::Resolver& slot);

}  // namespace svc::bind
