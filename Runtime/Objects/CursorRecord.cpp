#include "Runtime/Objects/CursorRecord.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/Object.h"

namespace cursorrecord_detail
{
CursorRecord* g_CursorRecord = nullptr;
}

using namespace cursorrecord_detail;

void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY)
{
    if (g_CursorRecord == nullptr)
        g_CursorRecord = NewObject<CursorRecord>(kMemDefault);
    if (g_CursorRecord == nullptr || texture == nullptr)
        return;
    CursorState state;
    state.textureInstanceID = texture->GetInstanceID();
    state.hotspotX = hotspotX;
    state.hotspotY = hotspotY;
    g_CursorRecord->current = state;
    g_CursorRecord->defaultCursor = state;
    g_CursorRecord->changed = true;
}

const CursorRecord* GetCursorRecord() { return g_CursorRecord; }

void CleanupObjectModel()
{
    DeleteObject(g_CursorRecord, kMemDefault);
    g_CursorRecord = nullptr;
}
