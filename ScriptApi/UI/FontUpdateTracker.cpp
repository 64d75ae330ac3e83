#include "ScriptApi/UI/FontUpdateTracker.h"

#include "ScriptApi/UI/Text.h"

MANAGED_REGISTER(ZelvoEngine::UI::FontUpdateTracker, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "FontUpdateTracker")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(m_Tracked).Private();
    MANAGED_METHOD(TrackText);
    MANAGED_METHOD(UntrackText);
    MANAGED_METHOD(RebuildForFont);
}

namespace ZelvoEngine::UI
{
managed::Ref<FontUpdateTracker::TextsByFont> FontUpdateTracker::m_Tracked;

managed::Ref<FontUpdateTracker::TextsByFont>& FontUpdateTracker::Tracked()
{
    if (m_Tracked.IsNull())
        m_Tracked = managed::New<TextsByFont>();
    return m_Tracked;
}

void FontUpdateTracker::TrackText(managed::Ref<Text> t)
{
    managed::Ref<Font> font = t->get_font();
    if (!ZelvoEngine::Object::op_Implicit(font.Get()))
        return;
    managed::Ref<TextList> texts;
    if (!Tracked()->TryGetValue(font, texts))
    {
        texts = managed::New<TextList>();
        Tracked()->Add(font, texts);
        // One more subscription with every font that gets a list, so each notification runs the
        // rebuild once per tracked font.
        Font::add_textureRebuilt(Font::TextureRebuiltHandler::FromFunction(&FontUpdateTracker::RebuildForFont));
    }
    for (int32_t i = 0; i < texts->get_Count(); ++i)
        if (ZelvoEngine::Object::op_Equality(texts->get_Item(i).Get(), t.Get()))
            return;
    texts->Add(std::move(t));
}

void FontUpdateTracker::UntrackText(managed::Ref<Text> t)
{
    managed::Ref<Font> font = t->get_font();
    if (!ZelvoEngine::Object::op_Implicit(font.Get()))
        return;
    managed::Ref<TextList> texts;
    if (Tracked()->TryGetValue(font, texts))
        texts->Remove(std::move(t));
}

void FontUpdateTracker::RebuildForFont(managed::Ref<Font> f)
{
    managed::Ref<TextList> texts;
    if (f.IsNull() || !Tracked()->TryGetValue(f, texts))
        return;
    // The count is read at every step: a text that is gone leaves the list inside its call.
    for (int32_t i = 0; i < texts->get_Count(); ++i)
        texts->get_Item(i)->FontTextureChanged();
}
}  // namespace ZelvoEngine::UI
