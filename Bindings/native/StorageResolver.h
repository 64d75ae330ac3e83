#pragma once
// The conflict resolver of a storage write bound to the storage director's slot. Script code that
// answers null refuses the write: the resolver then throws, which the storage reports as a failed
// write (invalid arguments) instead of storing an empty value. An empty answer for a key the
// service holds no value of (the read of the conflict found none, so the server value is empty)
// writes nothing, and the script hears that as a failed write with the read's code (not found)
// rather than as a success.
#include <functional>
#include <string>

#include "Client/storage/Storage.h"

namespace svc::bind {

Storage::Resolver refusingNullAnswer(const Storage::Resolver& slot);

}  // namespace svc::bind
