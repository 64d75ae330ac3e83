#pragma once
// ZelvoEngine.UI.FontUpdateTracker: for each font, the text controls that draw with it; when the
// engine rebuilds a font's glyph texture, those texts hear of it and regenerate. Entries stay for
// the process; a font's list may become empty.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Rendering/Font.h"

namespace ZelvoEngine::UI
{
class Text;

class FontUpdateTracker final : public managed::Object
{
    MANAGED_CLASS(FontUpdateTracker, managed::Object)
public:
    using TextList = managed::List<managed::Ref<Text>>;
    using TextsByFont = managed::Dictionary<managed::Ref<Font>, managed::Ref<TextList>>;

    // Nothing for a text without a live font; a text already tracked stays one entry.
    static void TrackText(managed::Ref<Text> t);
    static void UntrackText(managed::Ref<Text> t);
    // Calls FontTextureChanged on each text of the font, in order.
    static void RebuildForFont(managed::Ref<Font> f);

    static managed::Ref<TextsByFont> m_Tracked;

private:
    static managed::Ref<TextsByFont>& Tracked();
};
}  // namespace ZelvoEngine::UI
