#pragma once
// ZelvoEngine.GUIUtility: the static glue between the engine's GUI pass and script code: control IDs,
// hot and keyboard control, the copy buffer, the default skin, the GUI depth guard and the three entry
// points the engine calls by name around every GUI call. ExitGUIException leaves a GUI call early;
// GUIControlStateStore keeps one state object per control ID.
#include <cstdint>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class GUISkin;

// Only its exact class is recognised as an orderly exit.
class ExitGUIException : public managed::Exception
{
    MANAGED_CLASS(ExitGUIException, managed::Exception)
public:
    ExitGUIException() = default;
};

class GUIUtility : public managed::Object
{
    MANAGED_CLASS(GUIUtility, managed::Object)
public:
    static int32_t s_SkinMode;
    static int32_t s_OwnerID;

    static int32_t GetControlID(int32_t hint, int32_t focus);
    // Hint 0.
    static int32_t GetControlID(int32_t focus);
    static void set_hotControl(int32_t value);
    static int32_t get_keyboardControl();
    static void set_keyboardControl(int32_t value);
    static managed::Ref<managed::String> get_systemCopyBuffer();
    static void set_systemCopyBuffer(managed::Ref<managed::String> value);
    static managed::Ref<managed::Object> GetStateObject(managed::Ref<managed::Object> type, int32_t controlID);
    // Throws an argument exception outside a GUI call.
    static void CheckOnGUI();
    static void ExitGUI();
    // The engine's built-in skin (the same for every skin mode).
    static managed::Ref<GUISkin> GetDefaultSkin();

    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useLayout);
    static void EndGUI(int32_t layoutType);
    // True for an orderly exit: an ExitGUIException of exactly that class, itself or as the inner one.
    static bool EndGUIFromException(managed::Ref<managed::Exception> exception);
};

class GUIControlStateStore : public managed::Object
{
    MANAGED_CLASS(GUIControlStateStore, managed::Object)
public:
    // The object kept for the ID when its class is exactly the type's; otherwise a new one made with
    // the type's parameterless constructor, which replaces it.
    static managed::Ref<managed::Object> GetOrCreate(managed::Ref<managed::Object> type, int32_t controlID);
};
}  // namespace ZelvoEngine
