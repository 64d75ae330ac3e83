#include "Bindings/native/StorageResolver.h"

#include <stdexcept>

#include "Bindings/native/Director.h"
#include "Client/core/Exception.h"

namespace svc::bind {

namespace {
// The status the storage reads as "the key is not on the service".
const int32_t kNotFoundStatus = 404;
}

Storage::Resolver refusingNullAnswer(const Storage::Resolver& slot) {
    return [slot](const std::string& key, const std::string& localValue, const std::string& serverValue) {
        takeNullEntryText();
        std::string answer = slot(key, localValue, serverValue);
        if (takeNullEntryText()) throw std::invalid_argument("the conflict resolver of \"" + key + "\" answered null");
        // The storage never writes an empty value of its own, so an empty server value is a key
        // the service does not hold.
        if (answer.empty() && serverValue.empty())
            throw Exception("the conflict resolver of \"" + key + "\" answered nothing for a key the service lacks",
                            kNotFoundStatus);
        return answer;
    };
}

}  // namespace svc::bind
