#pragma once
// ZelvoEngine.TouchScreenKeyboard: the platform's on-screen keyboard. The object holds the engine's
// keyboard record from its construction until Destroy; the properties of a destroyed keyboard read as
// empty text or false and ignore writes.
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
// What the constructor hands the engine, by reference: the keyboard type and four flags as 0 or 1.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    MANAGED_VALUE_TYPE(TouchScreenKeyboard_InternalConstructorHelperArguments)
    uint32_t keyboardType = 0;
    uint32_t autocorrection = 0;
    uint32_t multiline = 0;
    uint32_t secure = 0;
    uint32_t alert = 0;
};

class TouchScreenKeyboard final : public managed::Object
{
    MANAGED_CLASS(TouchScreenKeyboard, managed::Object)
public:
    void* keyboardPtr = nullptr;

    void Construct(managed::Ref<managed::String> text, int32_t keyboardType, bool autocorrection, bool multiline,
                   bool secure, bool alert, managed::Ref<managed::String> textPlaceholder);

    static managed::Ref<TouchScreenKeyboard> Open(managed::Ref<managed::String> text, int32_t keyboardType,
                                                  bool autocorrection, bool multiline, bool secure, bool alert,
                                                  managed::Ref<managed::String> textPlaceholder);
    // Alert false and an empty placeholder.
    static managed::Ref<TouchScreenKeyboard> Open(managed::Ref<managed::String> text, int32_t keyboardType,
                                                  bool autocorrection, bool multiline, bool secure);
    // Also secure false.
    static managed::Ref<TouchScreenKeyboard> Open(managed::Ref<managed::String> text, int32_t keyboardType,
                                                  bool autocorrection, bool multiline);

    void Destroy();
    managed::Ref<managed::String> get_text();
    void set_text(managed::Ref<managed::String> value);
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();
    // For the platforms that have an on-screen keyboard (this one's code is 8).
    static bool get_isSupported();
    static bool IsSupportedOn(int32_t platform);

    // Destroys the engine keyboard; an error is logged, never raised.
    void Finalize() override;
};
}  // namespace ZelvoEngine
