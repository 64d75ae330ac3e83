/*
 * Registers the fields of the layout settings with the managed runtime and defines when two
 * settings count as equal. TextGenerator relies on that equality to decide whether an earlier
 * layout can be used again.
 */
#include "ScriptApi/Rendering/TextGenerationSettings.h"

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Font.h"

MANAGED_REGISTER(ZelvoEngine::TextGenerationSettings, ZelvoEngine::kEngineImage, "ZelvoEngine", "TextGenerationSettings")
{
    MANAGED_FIELD(font);
    MANAGED_FIELD(color);
    MANAGED_FIELD(fontSize);
    MANAGED_FIELD(lineSpacing);
    MANAGED_FIELD(richText);
    MANAGED_FIELD(scaleFactor);
    MANAGED_FIELD(fontStyle);
    MANAGED_FIELD(textAnchor);
    MANAGED_FIELD(resizeTextForBestFit);
    MANAGED_FIELD(resizeTextMinSize);
    MANAGED_FIELD(resizeTextMaxSize);
    MANAGED_FIELD(updateBounds);
    MANAGED_FIELD(verticalOverflow);
    MANAGED_FIELD(horizontalOverflow);
    MANAGED_FIELD(generationExtents);
    MANAGED_FIELD(pivot);
    MANAGED_FIELD(generateOutOfBounds);
}

namespace ZelvoEngine
{
namespace
{
// Both colours go through Color32 first, so a difference too small to survive that conversion does
// not make the settings unequal.
bool SameColor32(Color a, Color b)
{
    Color32 first = a;
    Color32 second = b;
    return first.r == second.r && first.g == second.g && first.b == second.b && first.a == second.a;
}

bool Approximately(Vector2 a, Vector2 b) { return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y); }
}  // namespace

bool TextGenerationSettings::Equals(const TextGenerationSettings& other) const
{
    // The chain stops at the first difference, and the font comparison, which goes through
    // Object::op_Equality, comes last. A new field that affects the layout has to be added here
    // too: otherwise PopulateWithCache would return the earlier result when only that field
    // changed.
    return SameColor32(color, other.color) && fontSize == other.fontSize &&
           Mathf::Approximately(scaleFactor, other.scaleFactor) && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && Mathf::Approximately(lineSpacing, other.lineSpacing) &&
           fontStyle == other.fontStyle && richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit && updateBounds == other.updateBounds &&
           horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
           Approximately(generationExtents, other.generationExtents) && Approximately(pivot, other.pivot) &&
           Object::op_Equality(font.Get(), other.font.Get());
}
}  // namespace ZelvoEngine
