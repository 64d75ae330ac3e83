#pragma once
// PopupFactory: finds a text pop-up by name or makes it from its resource prefab, just in front of
// the interface camera, hands it its text by message and adds the caller's callbacks. A pop-up
// asked for again by the same name is the first one, its text and callbacks unchanged.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PopupFactory final : public managed::Object
{
    MANAGED_CLASS(PopupFactory, managed::Object)
public:
    using Callback = managed::Delegate<void()>;

    static constexpr const char* kInfoPopupPath = "Popups/InfoPopup";
    static constexpr const char* kMessagePopupPath = "Popups/MessagePopup";
    static constexpr const char* kSetTextMessage = "SetText";
    // Sent to message pop-ups of kinds 2 and 3.
    static constexpr const char* kSecondActionMessage = "ShowSecondAction";
    // Hidden on message pop-ups of kind 3.
    static constexpr const char* kNamedChild = "SecondButton";
    // In front of the interface camera by this much.
    static constexpr float kCameraDistance = 1.5f;

    static managed::Ref<ZelvoEngine::GameObject> ShowInfoPopup(managed::Ref<managed::String> name,
                                                               managed::Ref<managed::String> message,
                                                               managed::Ref<Callback> onClosed);
    static managed::Ref<ZelvoEngine::GameObject> ShowMessagePopup(int32_t kind, managed::Ref<managed::String> name,
                                                                  managed::Ref<managed::String> message,
                                                                  managed::Ref<Callback> onClosed,
                                                                  managed::Ref<Callback> onConfirmed);
    static void HideNamedChild(managed::Ref<ZelvoEngine::GameObject> popup);

private:
    // Null when the prefab is missing.
    static managed::Ref<ZelvoEngine::GameObject> Create(const char* path, const managed::Ref<managed::String>& name,
                                                        const managed::Ref<managed::String>& message);
    static void ApplyKind(int32_t kind, const managed::Ref<ZelvoEngine::GameObject>& popup);
};
}  // namespace Game
