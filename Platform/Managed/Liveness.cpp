#include "Platform/Managed/Liveness.h"

#include "Platform/Managed/Class.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/Image.h"

namespace managed {

LivenessWalk::LivenessWalk(Class* filter, int32_t batchSize, ReportBatch report, void* userData, WorldCallback stopWorld,
                           WorldCallback startWorld)
    : m_Filter(filter),
      m_BatchSize(batchSize > 0 ? static_cast<std::size_t>(batchSize) : 1),
      m_Report(report),
      m_UserData(userData),
      m_StartWorld(startWorld) {
    if (stopWorld != nullptr) stopWorld();
}

LivenessWalk::~LivenessWalk() { Finish(); }

void LivenessWalk::FromStatics() {
    for (Class* klass : GetAllClasses()) {
        for (const Field* field : klass->GetFields()) {
            if (!field->IsStatic() || field->staticAddress == nullptr) continue;
            const char* address = static_cast<const char*>(field->staticAddress);
            Class* fieldClass = field->type->klass;
            if (!fieldClass->IsValueType()) {
                Walk(*reinterpret_cast<Object* const*>(address));
            } else {
                for (uint32_t offset : fieldClass->GetReferenceOffsets()) Walk(*reinterpret_cast<Object* const*>(address + offset));
            }
        }
    }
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
        if (m_Filter == nullptr || object->IsInstanceOf(m_Filter)) {
            m_Batch.push_back(object);
            if (m_Batch.size() >= m_BatchSize) Flush();
        }
        object->VisitReferences(
            [](Object** slot, void* context) {
                Object* child = *slot;
                auto* walk = static_cast<LivenessWalk*>(context);
                if (walk->m_Visited.insert(child).second) walk->m_Pending.push_back(child);
            },
            this);
    }
}

void LivenessWalk::Flush() {
    if (!m_Batch.empty() && m_Report != nullptr) m_Report(m_Batch.data(), static_cast<int32_t>(m_Batch.size()), m_UserData);
    m_Batch.clear();
}

void LivenessWalk::Finish() {
    if (m_Finished) return;
    m_Finished = true;
    Flush();
    if (m_StartWorld != nullptr) m_StartWorld();
}

}  // namespace managed
