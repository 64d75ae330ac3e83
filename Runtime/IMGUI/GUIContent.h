#pragma once
// What a GUI control shows: text, tooltip and an image. Main thread only.

#include <cstdint>
#include <string>

class Texture;

struct GUIContent
{
    std::u16string text;
    std::u16string tooltip;
    // Instance ID of a Texture; 0 for none.
    int32_t image = 0;

    // Null when the image does not resolve to a live texture.
    Texture* GetImage() const;
};

// The one shared content every GUI internal call fills from a script-level content.
GUIContent& GetTemporaryGUIContent();
