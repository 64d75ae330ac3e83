/*
 * Gathers roots from statics, strong handles, hidden holders or a single object and follows
 * references from them through one shared routine. The visited set lasts as long as the walk, so
 * several root sources can be combined and a later one adds only what earlier ones did not reach.
 * Matches collect in a batch that goes to the report callback when full. Finish, which the
 * destructor also runs, sends the remainder before it releases the safe point and restarts the
 * world.
 */
#include "Platform/Managed/Liveness.h"

#include "Platform/Managed/Class.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/ObjectAccess.h"
#include "Platform/Managed/ObjectRegistry.h"

namespace managed {

// The safe point is the first member, so it is taken before the body calls stopWorld. A batch size
// of zero or less becomes 1, which reports each match on its own.
LivenessWalk::LivenessWalk(Class* filter, int32_t batchSize, ReportBatch report, void* userData, WorldCallback stopWorld,
                           WorldCallback startWorld)
    : m_SafePoint(std::make_unique<SafePoint>()),
      m_Filter(filter),
      m_BatchSize(batchSize > 0 ? static_cast<std::size_t>(batchSize) : 1),
      m_Report(report),
      m_UserData(userData),
      m_StartWorld(startWorld) {
    if (stopWorld != nullptr) stopWorld();
}

LivenessWalk::~LivenessWalk() { Finish(); }

namespace {
// Calls visit for the object every registered static field refers to.
template <class Visit>
void ForEachStaticReference(Visit visit) {
    for (Class* klass : GetAllClasses()) {
        for (const Field* field : klass->GetFields()) {
            if (!field->IsStatic() || field->staticAddress == nullptr) continue;
            const char* address = static_cast<const char*>(field->staticAddress);
            Class* fieldClass = field->type->klass;
            if (!fieldClass->IsValueType()) {
                visit(*reinterpret_cast<Object* const*>(address));
            } else {
                // A value-type static is stored in place; the references inside it lie at these
                // offsets from its address.
                for (uint32_t offset : fieldClass->GetReferenceOffsets()) visit(*reinterpret_cast<Object* const*>(address + offset));
            }
        }
    }
}

uint32_t SlotOf(const Object* object) {
    return ObjectAccess::Flags(object).load(std::memory_order_relaxed) >> kObjectRegistryShift;
}

// References to each registered object that the walk can see, by registry slot.
struct VisibleCounts {
    std::vector<uint32_t> bySlot;
    void Add(const Object* object) {
        // Null maps to slot 0, which is not counted.
        uint32_t slot = object != nullptr ? SlotOf(object) : 0;
        if (slot != 0 && slot < bySlot.size()) ++bySlot[slot];
    }
};
}  // namespace

void LivenessWalk::FromStatics() {
    ForEachStaticReference([this](Object* object) { Walk(object); });
}

void LivenessWalk::FromHiddenHolders() {
    VisibleCounts visible;
    visible.bySlot.assign(ObjectRegistry::GetSlotLimit(), 0);
    ObjectRegistry::ForEach(
        [](Object* object, void* context) {
            object->VisitReferences([](Object** slot, void* counts) { static_cast<VisibleCounts*>(counts)->Add(*slot); },
                                    context);
        },
        &visible);
    ForEachStaticReference([&visible](Object* object) { visible.Add(object); });
    GCHandles::ForEachStrongTarget([](Object* target, void* counts) { static_cast<VisibleCounts*>(counts)->Add(target); },
                                   &visible);

    std::vector<Object*> held;
    struct Census {
        const VisibleCounts* visible;
        std::vector<Object*>* held;
    } census{&visible, &held};
    // The comparison needs complete totals, so this pass follows all the counting. An object with
    // a reference count of 3 and 2 visible references has a holder out of sight and becomes a
    // root.
    ObjectRegistry::ForEach(
        [](Object* object, void* context) {
            auto* census = static_cast<Census*>(context);
            uint32_t slot = SlotOf(object);
            // Objects of the overflow set have no count of their own here: kept to be safe.
            uint32_t seen = slot < census->visible->bySlot.size() ? census->visible->bySlot[slot] : 0;
            if (slot == ObjectRegistry::kOverflowSlot || object->GetRefCount() > seen) census->held->push_back(object);
        },
        &census);
    for (Object* object : held) Walk(object);
}

void LivenessWalk::FromStrongHandles() {
    std::vector<Object*> targets;
    GCHandles::ForEachStrongTarget([](Object* target, void* context) { static_cast<std::vector<Object*>*>(context)->push_back(target); },
                                   &targets);
    for (Object* target : targets) Walk(target);
}

void LivenessWalk::FromRoot(Object* root) { Walk(root); }

void LivenessWalk::Walk(Object* root) {
    if (root == nullptr || !m_Visited.insert(root).second) return;
    m_Pending.push_back(root);
    while (!m_Pending.empty()) {
        Object* object = m_Pending.back();
        m_Pending.pop_back();
        // The filter decides only what is reported. References of objects that do not match are
        // followed too, since a match may lie behind them.
        if (m_Filter == nullptr || object->IsInstanceOf(m_Filter)) {
            m_Batch.push_back(object);
            if (m_Batch.size() >= m_BatchSize) Flush();
        }
        object->VisitReferences(
            [](Object** slot, void* context) {
                Object* child = *slot;
                auto* walk = static_cast<LivenessWalk*>(context);
                // Marking an object when it is pushed, not when it is popped, keeps it from being
                // pushed twice and lets cycles end.
                if (walk->m_Visited.insert(child).second) walk->m_Pending.push_back(child);
            },
            this);
    }
}

void LivenessWalk::Flush() {
    if (!m_Batch.empty() && m_Report != nullptr) m_Report(m_Batch.data(), static_cast<int32_t>(m_Batch.size()), m_UserData);
    // The vector is reused, so the array given to the callback holds this batch only during the
    // call.
    m_Batch.clear();
}

void LivenessWalk::Finish() {
    if (m_Finished) return;
    // Makes a second call, such as the destructor's after an explicit Finish, do nothing.
    m_Finished = true;
    Flush();
    m_SafePoint.reset();
    if (m_StartWorld != nullptr) m_StartWorld();
}

}  // namespace managed
