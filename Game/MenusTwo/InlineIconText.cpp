/*
 * Rewrites a text mesh's text so that registered names become quads, and gives its renderer the
 * materials those quads refer to. Apply collects the text, walks the registry names, numbers each
 * material through MaterialIndex, builds the tag with QuadMarkup and swaps it in with ReplaceAll.
 * The materials are then assigned in index order before the new text is set. ApplyTo runs the same
 * work for another component's object.
 */
#include "Game/MenusTwo/InlineIconText.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/PrefabRegistry.h"
#include "Game/Utility/SpriteAtlas.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"

MANAGED_REGISTER(Game::InlineIconText, Game::kGameImage, "", "InlineIconText")
{
    MANAGED_FIELD(Mesh);
    MANAGED_FIELD(SourceText);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Apply);
    MANAGED_METHOD(ApplyTo);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
void AppendNumber(std::u16string& out, const char* begin, const char* end)
{
    // Widening char by char is enough because to_chars writes only ASCII.
    for (const char* c = begin; c != end; ++c)
        out.push_back(static_cast<char16_t>(*c));
}

void AppendInt(std::u16string& out, int32_t value)
{
    // The longest value, -2147483648, takes 11 characters.
    char buffer[16];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendNumber(out, buffer, written.ptr);
}

// Shortest form that reads back as the same float.
void AppendFloat(std::u16string& out, float value)
{
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign stays a point, as the tag's syntax needs.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendNumber(out, buffer, written.ptr);
}

void AppendLiteral(std::u16string& out, const char16_t* literal) { out.append(literal); }

// Searches the old text only and never the inserted part, so a replacement may contain the name
// itself: ab replaced by xabx in abab gives xabxxabx. The name must not be empty, or the search
// would never advance.
void ReplaceAll(std::u16string& text, std::u16string_view name, std::u16string_view replacement)
{
    std::u16string result;
    size_t from = 0;
    for (size_t at = text.find(name); at != std::u16string::npos; at = text.find(name, from))
    {
        result.append(text, from, at - from);
        result.append(replacement);
        from = at + name.size();
    }
    // Any match moves the start past a non-empty name, so zero here means there was none and the
    // text stays untouched.
    if (from == 0)
        return;
    result.append(text, from, std::u16string::npos);
    text.swap(result);
}

// The 1-based index of the material among the extra ones, appended when it is not there.
int32_t MaterialIndex(std::vector<Ref<ZelvoEngine::Material>>& materials, const Ref<ZelvoEngine::Material>& material)
{
    // Compares by identity, not by content. The first material gets 1 and the second 2, while a
    // repeat gets its earlier number.
    for (size_t p = materials.size(); p-- > 0;)
        if (materials[p].Get() == material.Get())
            return static_cast<int32_t>(p) + 1;
    materials.push_back(material);
    return static_cast<int32_t>(materials.size());
}
}  // namespace

std::u16string InlineIconText::QuadMarkup(int32_t size, float x, float y, float width, float height, int32_t material)
{
    std::u16string markup;
    AppendLiteral(markup, u"<quad material=");
    AppendInt(markup, material);
    AppendLiteral(markup, u" size=");
    AppendInt(markup, size);
    AppendLiteral(markup, u" x=");
    AppendFloat(markup, x);
    AppendLiteral(markup, u" y=");
    AppendFloat(markup, y);
    AppendLiteral(markup, u" width=");
    AppendFloat(markup, width);
    AppendLiteral(markup, u" height=");
    AppendFloat(markup, height);
    AppendLiteral(markup, u" />");
    return markup;
}

void InlineIconText::Apply()
{
    if (!Mesh)
        Mesh = GetComponent<ZelvoEngine::TextMesh>();
    if (!Mesh)
        return;
    // Read afresh on each call, so new text has to be on the mesh before Apply runs.
    SourceText = Mesh->get_text();
    Ref<ZelvoEngine::Renderer> renderer = Mesh->get_renderer();
    const bool wasEnabled = renderer && renderer->get_enabled();
    if (renderer)
        renderer->set_enabled(false);

    const std::u16string_view source = SourceText ? SourceText->View() : std::u16string_view();
    std::u16string result(source);
    std::vector<Ref<ZelvoEngine::Material>> materials;
    Ref<PrefabRegistry> registry = PrefabRegistry::get_Instance();
    Ref<SpriteAtlas> atlas = SpriteAtlas::get_Instance();
    Ref<ZelvoEngine::Font> font = Mesh->get_font();
    // Without a registry, an atlas or a font there is nothing to show the icons with.
    if (registry && atlas && font)
    {
        const int32_t fontSize = font->get_fontSize();
        Ref<managed::List<Ref<String>>> names = registry->get_Names();
        for (int32_t i = 0; i < names->get_Count(); ++i)
        {
            const Ref<String>& name = names->get_Item(i);
            // Names are tested against the original text but replaced in the result. If coin comes
            // before coinbag in the registry, coinbag has already become a quad followed by bag,
            // so longer names need to come first.
            if (!name || name->get_Length() == 0 || source.find(name->View()) == std::u16string_view::npos)
                continue;
            Ref<NamedValue> entry = registry->FindEntry(name);
            Ref<SpriteDef> sprite = entry ? atlas->GetSprite(entry->SpriteName) : nullptr;
            if (!sprite || !entry->Material)
                continue;
            const int32_t index = MaterialIndex(materials, entry->Material);
            // Rounds down: a scale of 1.5 with a font size of 15 gives 22.
            const int32_t size = static_cast<int32_t>(std::floor(entry->Scale * static_cast<float>(fontSize)));
            const ZelvoEngine::Rect& uv = sprite->uvRect;
            // The entry belongs to the registry and is shared, so its markup is overwritten by
            // each text that uses the icon, with that text's material index.
            entry->Markup = String::New(QuadMarkup(size, uv.x, uv.y, uv.width, uv.height, index));
            ReplaceAll(result, name->View(), entry->Markup->View());
        }
    }
    if (!materials.empty() && renderer)
    {
        Ref<managed::Array<Ref<ZelvoEngine::Object>>> current = renderer->get_sharedMaterials();
        // Two icon materials make an array of three: slot 0 keeps the font's, and index 1 refers
        // to slot 1. Extras from an earlier call are dropped.
        Ref<managed::Array<Ref<ZelvoEngine::Object>>> assigned =
            managed::Array<Ref<ZelvoEngine::Object>>::New(static_cast<int32_t>(materials.size()) + 1);
        if (current && current->GetLength() > 0)
            (*assigned)[0] = (*current)[0];
        for (size_t k = 0; k < materials.size(); ++k)
            (*assigned)[static_cast<int32_t>(k) + 1] = materials[k];
        renderer->set_sharedMaterials(assigned);
    }
    Mesh->set_text(String::New(result));
    if (renderer)
        renderer->set_enabled(wasEnabled);
}

void InlineIconText::ApplyTo(Ref<ZelvoEngine::Component> component)
{
    Ref<ZelvoEngine::GameObject> owner = component->get_gameObject();
    Ref<InlineIconText> text = owner->GetComponent<InlineIconText>();
    if (!text)
        text = owner->AddComponent<InlineIconText>();
    // Applies at once, without waiting for Start, which for a newly added component runs Apply
    // again on the text left here.
    text->Apply();
}
}  // namespace Game
