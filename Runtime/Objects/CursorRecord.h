#pragma once
// The default cursor set by the player settings. Nothing in this system reads
// it yet; the record is created on first use and freed by CleanupObjectModel.

#include <map>

class Object;

struct CursorState
{
    int mode = 0;
    int textureInstanceID = 0;
    float hotspotX = 0.0f;
    float hotspotY = 0.0f;
};

struct CursorRecord
{
    CursorState current;
    CursorState defaultCursor;
    bool changed = false;
    std::map<int, CursorState> cursors;
};

// For a non-null texture: both the current and the default cursor take its
// instance ID and the hotspot, and the record is marked changed.
void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY);
// Null before the first SetDefaultCursor and after CleanupObjectModel.
const CursorRecord* GetCursorRecord();

// Engine shutdown, after all objects are destroyed: frees the cursor record.
void CleanupObjectModel();
