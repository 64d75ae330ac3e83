/*
 * Holds the delegate work that does not depend on a signature: searching, joining and cutting
 * entry lists, visiting the objects they refer to, and checking a registered method before it is
 * bound. The Delegate template calls these from Combine, Remove, Equals and FromRegisteredMethod.
 * Entries are compared by identity alone, never by their stored call.
 */
#include "Platform/Managed/Delegate.h"

#include <algorithm>

MANAGED_REGISTER(managed::MulticastDelegate, ::managed::kCorlibImageName, "System", "MulticastDelegate")
{
    builder.Abstract().HiddenReferences();
    MANAGED_NATIVE_FIELD(m_Entries);
}

namespace managed {

MulticastDelegate::MulticastDelegate() = default;
MulticastDelegate::~MulticastDelegate() = default;

// Reads the last entry, so the list must not be empty.
bool MulticastDelegate::HasCallableTarget() const {
    return !m_Entries.back().boundToInstance || !m_Entries.back().object.IsNull();
}

Ref<Object> MulticastDelegate::get_Target() const {
    return m_Entries.empty() ? Ref<Object>() : m_Entries.back().object;
}

void MulticastDelegate::VisitReferences(ReferenceVisitor visit, void* context) const {
    // The visitor is given the address of each reference, not the object, and null references are
    // skipped. The cast treats a Ref<Object> as a plain object pointer, so Ref must keep that
    // layout.
    for (const Entry& entry : m_Entries)
        if (entry.object.Get() != nullptr) visit(reinterpret_cast<Object**>(const_cast<Ref<Object>*>(&entry.object)), context);
}

bool MulticastDelegate::SameTargets(const MulticastDelegate& other) const {
    // Passing both end iterators makes lists of different lengths unequal instead of reading past
    // the shorter one.
    return std::equal(m_Entries.begin(), m_Entries.end(), other.m_Entries.begin(), other.m_Entries.end(),
                      [](const Entry& a, const Entry& b) { return a.identity == b.identity; });
}

std::ptrdiff_t MulticastDelegate::FindLastRun(const MulticastDelegate& part) const {
    const std::vector<Entry>& run = part.m_Entries;
    // Without this test the unsigned subtraction below would wrap around.
    if (run.size() > m_Entries.size()) return -1;
    // Searches from the back, decrementing before each use. For entries A B A B and a run A B,
    // start begins at 3, becomes 2 and matches there, so the later pair is found first.
    for (std::size_t start = m_Entries.size() - run.size() + 1; start-- > 0;) {
        auto first = m_Entries.begin() + static_cast<std::ptrdiff_t>(start);
        if (std::equal(run.begin(), run.end(), first,
                       [](const Entry& a, const Entry& b) { return a.identity == b.identity; }))
            return static_cast<std::ptrdiff_t>(start);
    }
    return -1;
}

// Only appends, so it must be called on a delegate that has no entries yet, as Combine does.
void MulticastDelegate::CombineEntries(const MulticastDelegate& first, const MulticastDelegate& second) {
    m_Entries.reserve(first.m_Entries.size() + second.m_Entries.size());
    m_Entries.insert(m_Entries.end(), first.m_Entries.begin(), first.m_Entries.end());
    m_Entries.insert(m_Entries.end(), second.m_Entries.begin(), second.m_Entries.end());
}

// The range must lie within source: from A B C D, start 1 and count 2 leave A D. Like
// CombineEntries, it expects an empty list of its own.
void MulticastDelegate::CopyEntriesWithout(const MulticastDelegate& source, std::ptrdiff_t start, std::size_t count) {
    m_Entries.reserve(source.m_Entries.size() - count);
    m_Entries.insert(m_Entries.end(), source.m_Entries.begin(), source.m_Entries.begin() + start);
    m_Entries.insert(m_Entries.end(), source.m_Entries.begin() + start + static_cast<std::ptrdiff_t>(count),
                     source.m_Entries.end());
}

}  // namespace managed

namespace managed::detail {

void CheckDelegateSignature(const Method* method, const Object* target, const Class* returnClass,
                            const Class* const* parameterClasses, std::size_t parameterCount) {
    if (method == nullptr) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: method");
    bool fits = !method->IsConstructor() && method->returnType->klass == returnClass &&
                method->parameters.size() == parameterCount;
    // Testing fits first stops the loop from indexing parameters when the counts differ. Classes
    // must be identical; a base or derived class does not fit.
    for (std::size_t i = 0; fits && i < parameterCount; ++i) fits = method->parameters[i]->klass == parameterClasses[i];
    if (!fits) Throw<ArgumentException>("method arguments are incompatible");
    // A static method is accepted whatever the target, which FromRegisteredMethod then drops.
    if (method->IsStatic()) return;
    if (target == nullptr) Throw<ArgumentException>("Delegate to an instance method cannot have null 'this'.");
    if (!target->IsInstanceOf(method->klass)) Throw<ArgumentException>("method arguments are incompatible");
}

}  // namespace managed::detail

namespace managed {

// These match the extern template declarations in the header; one declared there without its line
// here would leave its users with unresolved symbols at link time.
template class Delegate<void()>;
template class Delegate<void(int32_t)>;
template class Delegate<void(bool)>;
template class Delegate<void(Ref<String>)>;

}  // namespace managed
