/*
 * Gives binding tests simple native operations whose results and side effects are easy to predict.
 * The non-const operations raise a shared call counter first, so a test can tell whether a call
 * arrived.
 */
#include "TestSupport/BindingProbe/Probe.h"

#include <stdexcept>

#include "Client/core/Exception.h"

namespace bindtest {

std::string Probe::join(const std::string& first, const std::string& second) {
    ++calls;
    return first + "+" + second;
}

std::string Probe::echo(const std::string& text) const { return text; }

int32_t Probe::measure(const Record& record) {
    ++calls;
    return static_cast<int32_t>(record.name.size()) + record.count;
}

void Probe::adjust(Record& record) {
    ++calls;
    // Changes the caller's record in place, unlike weigh.
    record.count += 1;
}

int32_t Probe::weigh(Record record) {
    ++calls;
    record.count *= 2;  // a copy: the caller's record keeps its count
    return record.count;
}

int32_t Probe::fail(int32_t kind) {
    // Counting comes before the switch, so calls that throw are counted too.
    ++calls;
    switch (kind) {
        case 1: throw std::out_of_range("index");
        case 2: throw std::invalid_argument("invalid range");
        case 3: throw svc::Exception("Probe: refused.", 400);
        case 4: throw 42;
        default: return 7;
    }
}

}  // namespace bindtest
