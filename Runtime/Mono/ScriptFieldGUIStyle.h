#pragma once
// GUIStyle values of script fields: the stored form every transfer kind works on, its bytes, its
// type tree and its nine references. The native style record lives in the GUI library above this
// one, which installs the hooks that copy between that record and the stored form.

#include <cstdint>
#include <string>

class BinaryReadTransfer;
class BinaryWriteTransfer;
class RemapPPtrTransfer;
class TypeTreeTransfer;
namespace managed
{
class Object;
}

struct StoredGUIStyleState
{
    int32_t background = 0;  // instance ID of a Texture2D
    float textColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// The style's values in stream order; references as instance IDs.
struct StoredGUIStyle
{
    enum { kStateCount = 8, kOffsetCount = 4 };
    std::string name;
    StoredGUIStyleState states[kStateCount];
    // Border, margin, padding, overflow; each left, right, top, bottom.
    int32_t offsets[kOffsetCount][4] = {};
    int32_t font = 0;
    int32_t fontSize = 0, fontStyle = 0, alignment = 0;
    bool wordWrap = false, richText = true;
    int32_t textClipping = 0, imagePosition = 0;
    float contentOffset[2] = {0.0f, 0.0f};
    float fixedWidth = 0.0f, fixedHeight = 0.0f;
    bool stretchWidth = true, stretchHeight = false;
};

// Bytes of the smallest stored style (an empty name).
constexpr size_t kStoredGUIStyleMinimumSize = 312;

struct GUIStyleRecordHooks
{
    void (*load)(const void* record, StoredGUIStyle& stored);
    void (*store)(const StoredGUIStyle& stored, void* record);
};
// Without hooks a style loads as the defaults and storing changes nothing.
void SetGUIStyleRecordHooks(const GUIStyleRecordHooks* hooks);

void ReadStoredGUIStyle(BinaryReadTransfer& transfer, StoredGUIStyle& style);
void WriteStoredGUIStyle(BinaryWriteTransfer& transfer, const StoredGUIStyle& style);
// The node (name, "GUIStyle") with the style's children.
void GUIStyleTypeTreeNode(TypeTreeTransfer& transfer, const char* name, int32_t flags);
// The eight state backgrounds in state order, then the font.
void RemapStoredGUIStyle(RemapPPtrTransfer& transfer, StoredGUIStyle& style);

// Copies the wrapper's native record out; defaults for a null wrapper or record.
void LoadGUIStyleFromWrapper(managed::Object* wrapper, StoredGUIStyle& style);
void StoreGUIStyleInWrapper(const StoredGUIStyle& style, managed::Object* wrapper);
// Runs the style's "InternalOnAfterDeserialize" when its class or a base has one.
void InvokeInternalOnAfterDeserialize(managed::Object* wrapper);
