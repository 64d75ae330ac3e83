#include "Bindings/native/StorageResolver.h"

#include "Bindings/native/Director.h"
#include <stdexcept>

namespace svc::bind {

Storage::Resolver refusingNullAnswer(const Storage::Resolver& slot) {
    return [slot](const std::string& key, const std::string& localValue, const std::string& serverValue) {
        takeNullEntryText();
        std::string answer = slot(key, localValue, serverValue);
        if (takeNullEntryText()) throw std::invalid_argument("the conflict resolver of \"" + key + "\" answered null");
        return answer;
    };
}

}  // namespace svc::bind
