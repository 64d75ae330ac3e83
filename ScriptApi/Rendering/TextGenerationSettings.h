#pragma once
// ZelvoEngine.TextGenerationSettings: how a text generator lays a text out. Copied by value.
// Two settings are equal when they lay out alike: colours compare as Color32, floats
// approximately, fonts by engine-object equality; generateOutOfBounds takes no part.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Core/TextLayout.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/FontStyle.h"

namespace ZelvoEngine
{
struct TextGenerationSettings
{
    MANAGED_VALUE_TYPE(TextGenerationSettings)
    managed::Ref<Font> font;
    Color color;
    // 0 is the font's own size.
    int32_t fontSize = 0;
    float lineSpacing = 0;
    bool richText = false;
    // 0 or below counts as 1.
    float scaleFactor = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 0;
    int32_t resizeTextMaxSize = 0;
    bool updateBounds = false;
    // 0 truncates at the extents, 1 lets the text overflow.
    int32_t verticalOverflow = 0;
    // 0 wraps at the extents, 1 lets the text overflow.
    int32_t horizontalOverflow = 0;
    Vector2 generationExtents;
    Vector2 pivot;
    bool generateOutOfBounds = false;

    bool Equals(const TextGenerationSettings& other) const;
};
}  // namespace ZelvoEngine
