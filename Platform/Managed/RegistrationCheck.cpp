/*
 * Compares what a class registered about its members with its size and layout, and words each
 * mismatch as a line of text. CheckRegisteredClass collects the texts from
 * FindRegistrationProblems and passes them one by one to Report, which logs them, calls the
 * reporter and may end the program. FindRegistrationProblems itself writes nothing to the log, so
 * it can be repeated for the same class. The log is guarded by its mutex; the reporter and the
 * fatal flag are atomics.
 */
#include "Platform/Managed/RegistrationCheck.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Image.h"

namespace managed {

namespace {
struct ProblemLog {
    std::mutex mutex;
    std::vector<std::string> problems;
};

// Built on the first call, so a class registered during static initialization finds the log ready
// whatever the order of the source files.
ProblemLog& Log() {
    static ProblemLog* log = new ProblemLog();  // lives to the end of the process
    return *log;
}

#ifdef NDEBUG
constexpr bool kFatalByDefault = false;
#else
constexpr bool kFatalByDefault = true;
#endif

// Both atomics are constant-initialized, so Report can read them before the dynamic initializers
// have run.
std::atomic<RegistrationProblemReporter> g_Reporter{nullptr};
std::atomic<bool> g_Fatal{kFatalByDefault};

void WriteProblemToStandardError(const char* problem) { std::fprintf(stderr, "Script class registration: %s\n", problem); }

void Report(const std::string& problem) {
    {
        // The lock ends with this block, before the reporter runs. A reporter may therefore call
        // GetRegistrationProblems, which takes the same non-recursive mutex, and finds this
        // problem already in the list.
        ProblemLog& log = Log();
        std::lock_guard<std::mutex> lock(log.mutex);
        log.problems.push_back(problem);
    }
    RegistrationProblemReporter reporter = g_Reporter.load(std::memory_order_acquire);
    (reporter != nullptr ? reporter : &WriteProblemToStandardError)(problem.c_str());
    if (g_Fatal.load(std::memory_order_acquire)) {
        // Without a custom reporter the text has just gone to standard error, so it is written
        // here only when one is installed.
        if (reporter != nullptr) WriteProblemToStandardError(problem.c_str());
        std::abort();
    }
}

// Works for alignments that are not powers of two as well: 13 aligned to 8 gives 20 / 8 * 8 = 16,
// and 16 stays 16. An alignment of 0 returns early instead of dividing by zero.
uint32_t AlignUp(uint32_t value, uint32_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// Declared ahead because StorageStart and DataEnd call each other, one parent higher each time,
// until a value type, the root or a class without registered members ends the climb.
uint32_t DataEnd(const Class* klass);

// Where the class's own storage begins: after its parent's, or at the value's start.
uint32_t StorageStart(const Class* klass) {
    if (klass->IsValueType()) return 0;
    if (klass->GetParent() == nullptr) return sizeof(Object);  // the object root: the header
    // The parent's data end, not its size: if its fields end at 28 and its size is 32, a derived
    // field may sit at 28.
    return DataEnd(klass->GetParent());
}

// The end of what the class's members occupy (its size less tail padding, which a derived class
// may use for its own fields).
uint32_t DataEnd(const Class* klass) {
    // Without registered members the padding cannot be told from data, so the whole size counts as
    // occupied.
    if (!klass->HasRegisteredMembers()) return klass->GetInstanceSize();
    uint32_t end = StorageStart(klass);
    for (const StorageRange& range : klass->GetStorage())
        if (range.offset >= StorageStart(klass)) end = std::max(end, range.offset + range.size);
    return end;
}

std::string Describe(const Class* klass) { return "class '" + klass->GetFullName() + "'"; }

// Compares each field with the one registered just before it; an equal offset also counts as out
// of order. With offsets 16, 24, 20 only the third is reported, and the next field is then
// compared with 20, not 24.
void CheckOrder(const Class* klass, std::vector<std::string>& problems) {
    const StorageRange* previous = nullptr;
    for (const StorageRange& range : klass->GetStorage()) {
        if (range.kind == StorageRange::kInterface) continue;
        if (previous != nullptr && range.offset <= previous->offset)
            problems.push_back(Describe(klass) + ": field '" + range.name + "' is registered after '" + previous->name +
                               "' but does not follow it; register the fields in declaration order");
        previous = &range;
    }
}

// Walks the ranges with a cursor at the end of the bytes covered so far. With the cursor at 20, a
// range at 24 passes if its alignment is 8, but with alignment 4 it should start at 20, so bytes
// 20 to 24 are reported.
void CheckCoverage(const Class* klass, std::vector<std::string>& problems) {
    const uint32_t start = StorageStart(klass);
    std::vector<StorageRange> ranges;
    for (const StorageRange& range : klass->GetStorage())
        if (range.offset >= start) ranges.push_back(range);  // a base's interface declared again lies below
    // Interfaces and fields must be merged by offset here; whether the fields were registered in
    // order is left to CheckOrder.
    std::sort(ranges.begin(), ranges.end(), [](const StorageRange& a, const StorageRange& b) { return a.offset < b.offset; });
    // C++ gives an empty struct a size of 1, and that byte would otherwise be reported as
    // uncovered.
    if (ranges.empty() && klass->IsValueType() && klass->GetInstanceSize() == 1) return;  // an empty struct
    uint32_t cursor = start;
    for (const StorageRange& range : ranges) {
        if (range.offset < cursor) {
            problems.push_back(Describe(klass) + ": '" + range.name + "' overlaps what is registered before it");
        } else if (range.offset != AlignUp(cursor, range.alignment)) {
            problems.push_back(Describe(klass) + ": bytes " + std::to_string(cursor) + " to " + std::to_string(range.offset) +
                               " before '" + range.name + "' belong to no registered field");
        }
        // The maximum keeps the cursor from moving back when a range lies inside an earlier one.
        cursor = std::max(cursor, range.offset + range.size);
    }
    // A cursor at 29 with alignment 8 fits a size of 32; a size of 40 reports bytes 29 to 40.
    if (AlignUp(cursor, klass->GetAlignment()) != klass->GetInstanceSize())
        problems.push_back(Describe(klass) + ": bytes " + std::to_string(cursor) + " to " +
                           std::to_string(klass->GetInstanceSize()) + " at its end belong to no registered field");
}

void CheckNativeReferences(const Class* klass, std::vector<std::string>& problems) {
    if (klass->HasHiddenReferences()) return;
    for (const StorageRange& range : klass->GetStorage())
        if (range.kind == StorageRange::kNativeField && range.holdsReference)
            problems.push_back(Describe(klass) + ": native field '" + range.name +
                               "' holds a counted reference the collector cannot see; register it as a field, or "
                               "declare HiddenReferences() and report it in VisitReferences");
}

void CheckEngineMethods(const Class* klass, std::vector<std::string>& problems) {
    for (const char* name : klass->GetDeclaredEngineMethods()) {
        // Comparing through string_view matches the text of the names, not their addresses.
        bool registered = std::any_of(klass->GetMethods().begin(), klass->GetMethods().end(),
                                      [name](const Method* method) { return std::string_view(method->name) == name; });
        if (!registered)
            problems.push_back(Describe(klass) + " declares '" + name +
                               "', which the engine calls by name, without registering it");
    }
}

// Whether the source file lies directly in the directory (not in a folder below it).
bool LiesDirectlyIn(std::string_view source, std::string_view directory) {
    while (!directory.empty() && directory.back() == '/') directory.remove_suffix(1);
    std::size_t slash = source.rfind('/');
    if (slash == std::string_view::npos) return false;
    std::string_view folder = source.substr(0, slash);
    if (folder.size() < directory.size() || folder.substr(folder.size() - directory.size()) != directory) return false;
    // The match must start at a folder boundary: "Platform/Managed" matches
    // "/src/Platform/Managed" but not "/src/MyPlatform/Managed".
    return folder.size() == directory.size() || folder[folder.size() - directory.size() - 1] == '/';
}
}  // namespace

void SetRegistrationProblemReporter(RegistrationProblemReporter reporter) {
    // Pairs with the acquire load in Report, so whatever the caller prepared before installing the
    // reporter is visible when it runs.
    g_Reporter.store(reporter, std::memory_order_release);
}

void SetRegistrationProblemsFatal(bool fatal) { g_Fatal.store(fatal, std::memory_order_release); }

bool AreRegistrationProblemsFatal() { return g_Fatal.load(std::memory_order_acquire); }

std::vector<std::string> GetRegistrationProblems() {
    ProblemLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    // The copy is made under the lock, so the caller can walk it while other registrations add
    // problems.
    return log.problems;
}

std::vector<Class*> FindClassesLeftOut(const std::vector<Class*>& registered, std::string_view directory) {
    std::vector<Class*> leftOut;
    for (Class* klass : GetAllClasses()) {
        if (klass->IsGenericInstance() || klass->IsTemplateInstance() || !LiesDirectlyIn(klass->GetRegistrationSource(), directory)) continue;
        if (std::find(registered.begin(), registered.end(), klass) == registered.end()) leftOut.push_back(klass);
    }
    return leftOut;
}

std::vector<std::string> FindRegistrationProblems(const Class* klass) {
    std::vector<std::string> problems;
    if (!klass->HasRegisteredMembers()) return problems;
    CheckOrder(klass, problems);
    // Interfaces and enums skip only the coverage check; the other three still apply to them.
    if (!klass->IsInterface() && !klass->IsEnum()) CheckCoverage(klass, problems);
    CheckNativeReferences(klass, problems);
    CheckEngineMethods(klass, problems);
    return problems;
}

namespace detail {
void CheckRegisteredClass(Class* klass) {
    // When problems are fatal, Report aborts on the first text, so the class's later ones are not
    // reported.
    for (const std::string& problem : FindRegistrationProblems(klass)) Report(problem);
}
}  // namespace detail

}  // namespace managed
