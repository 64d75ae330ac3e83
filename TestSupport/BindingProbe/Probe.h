#pragma once
// A small native class bound like the client's classes (Probe.decl), so that tests and the
// benchmark can drive every form of wrapper, stub and proxy and see what reached the native side.
#include <cstdint>
#include <string>

namespace bindtest {

class Probe {
public:
    // Keys of the probe's map with enumeration keys (ProbeCodes), as the app-tracking events are.
    enum Code : int32_t { First = 1, Second = 2, Tenth = 10 };

    struct Record {
        std::string name;
        int32_t count = 0;
    };

    explicit Probe(const std::string& probeName) : name(probeName) {}
    ~Probe() { ++s_Deletions; }

    std::string join(const std::string& first, const std::string& second);
    // Out of line, so that a direct call in the benchmark is a real call, as the wrapper's is.
    std::string echo(const std::string& text) const;
    int32_t measure(const Record& record);
    void adjust(Record& record);
    int32_t weigh(Record record);
    // 1: std::out_of_range("index"), 2: std::invalid_argument("invalid range"), 3: a client
    // exception, 4: something that is no standard exception; 0 returns 7.
    int32_t fail(int32_t kind);
    int32_t getCalls() const { return calls; }

    std::string name;
    std::string label;
    int32_t number = 0;
    int32_t calls = 0;

    // Probes destroyed so far in this process.
    static int32_t deletions() { return s_Deletions; }

private:
    static inline int32_t s_Deletions = 0;
};

}  // namespace bindtest
