#pragma once
// A small native class bound like the client's classes (Probe.decl), so that tests and the
// benchmark can drive every form of wrapper, stub and proxy and see what reached the native side.
#include <cstdint>
#include <functional>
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

// A client class whose operations take function objects and keep them, so that tests can call them
// back when and on the thread they choose (ProbeCaller.decl's bridge Svc.ServiceCaller).
class Caller {
public:
    using Answer = std::function<bool(const std::string& question)>;
    using Told = std::function<void(const std::string& text, const Probe::Record& record)>;
    using Counted = std::function<void(int32_t count)>;
    using Coded = std::function<void(Probe::Code code)>;

    void ask(const Answer& answer) { m_Answer = answer; }
    void tell(const Told& told) { m_Told = told; }
    void count(const Counted& counted) { m_Counted = counted; }
    void code(const Coded& coded) { m_Coded = coded; }

    // The kept function objects; dropping one frees its callback handle.
    Answer& answer() { return m_Answer; }
    Told& told() { return m_Told; }
    Counted& counted() { return m_Counted; }
    Coded& coded() { return m_Coded; }
    void forget() {
        m_Coded = nullptr;
        m_Answer = nullptr;
        m_Told = nullptr;
        m_Counted = nullptr;
    }

private:
    Answer m_Answer;
    Told m_Told;
    Counted m_Counted;
    Coded m_Coded;
};

}  // namespace bindtest
