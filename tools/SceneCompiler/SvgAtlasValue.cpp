/*
 * Replaces the "svgAtlas" forms in a parsed description with plain values, in place.
 * ResolveSvgAtlases makes one AtlasForms for the whole tree; its Resolve walks down to a form,
 * reads it into a spec, has Build rasterise it and overwrites the form with the output asked for.
 * The built atlases stay in a map for the length of that walk, so forms with equal specs share one
 * image. The first failure ends the walk and its message is handed back, with the forms before it
 * already replaced.
 */
#include "tools/SceneCompiler/SvgAtlasValue.h"

#include <map>

#include "tools/SvgAtlas/SvgAtlas.h"

namespace svgatlasvalue_detail
{
class AtlasForms
{
public:
    explicit AtlasForms(std::string sourceName) : m_Source(std::move(sourceName)) {}

    const std::string& Error() const { return m_Error; }

    bool Resolve(SceneValue& root)
    {
        // An object counts as a form as soon as it has the key "svgAtlas"; other values are
        // searched through their items and members.
        const SceneValue* atlasValue = root.kind == SceneValue::kObject ? root.Find("svgAtlas") : nullptr;
        if (atlasValue == nullptr)
        {
            for (SceneValue& item : root.items)
                if (!Resolve(item))
                    return false;
            for (SceneMember& member : root.members)
                if (!Resolve(member.value))
                    return false;
            return true;
        }
        const SceneValue* output = root.Find("output");
        // With "svgAtlas" itself, two members leave room for "output" and nothing else, so a
        // misspelt or extra key is refused.
        if (root.members.size() != 2 || output == nullptr || output->kind != SceneValue::kString ||
            (output->text != "image" && output->text != "sprites" && output->text != "uvs"))
            return Fail(root, "'svgAtlas' takes one other member, 'output': \"image\", \"sprites\" or \"uvs\"");
        SvgAtlasSpec spec;
        if (!Spec(*atlasValue, spec))
            return false;
        const SvgAtlasImage* atlas = Build(spec, *atlasValue);
        if (atlas == nullptr)
            return false;
        // Assigning to root destroys the form, and atlasValue and output point into it. The line
        // is saved first, and output is last read while the new value is being made. The atlas
        // lives in m_Built and is not affected.
        const int line = root.line;
        if (output->text == "image")
            root = MakeSceneHexBytes(atlas->rgba, line);
        else
            root = MakeSceneString(output->text == "sprites" ? atlas->spriteTable : atlas->uvTable, line);
        return true;
    }

private:
    bool Fail(const SceneValue& at, const std::string& message)
    {
        // The first message is kept, and the constant false lets callers return the result of Fail
        // directly.
        if (m_Error.empty())
            m_Error = m_Source + ":" + std::to_string(at.line) + ": " + message;
        return false;
    }
    // An optional key that is absent leaves out as it was, so the defaults are those of the spec's
    // own fields. The upper bound of 16384 holds for all the keys read here.
    bool Integer(const SceneValue& value, const char* key, int low, int& out, bool required)
    {
        const SceneValue* member = value.Find(key);
        if (member == nullptr)
            return !required || Fail(value, std::string("'") + key + "' is missing");
        if (member->kind != SceneValue::kInteger || member->integer < low || member->integer > 16384)
            return Fail(*member, std::string("'") + key + "' must be an integer from " + std::to_string(low) + " to 16384");
        out = int(member->integer);
        return true;
    }
    bool Text(const SceneValue& value, const char* key, std::string& out, bool required)
    {
        const SceneValue* member = value.Find(key);
        if (member == nullptr)
            return !required || Fail(value, std::string("'") + key + "' is missing");
        if (member->kind != SceneValue::kString)
            return Fail(*member, std::string("'") + key + "' must be a string");
        out = member->text;
        return true;
    }
    bool Sprite(const SceneValue& value, SvgAtlasSprite& sprite)
    {
        if (value.kind != SceneValue::kObject)
            return Fail(value, "a sprite is an object");
        if (!Text(value, "id", sprite.id, true) || !Text(value, "svg", sprite.svg, true) ||
            !Text(value, "note", sprite.note, false) || !Integer(value, "border", 0, sprite.border, false))
            return false;
        // The ID is put in before "name" is read: when "name" is absent, Text leaves the ID
        // standing as the name.
        sprite.name = sprite.id;
        if (!Text(value, "name", sprite.name, false))
            return false;
        const SceneValue* size = value.Find("size");
        if (size == nullptr || size->kind != SceneValue::kArray || size->items.size() != 2 ||
            size->items[0].kind != SceneValue::kInteger || size->items[1].kind != SceneValue::kInteger)
            return Fail(size != nullptr ? *size : value, "sprite '" + sprite.id + "': 'size' must be [width, height] in pixels");
        sprite.width = int(size->items[0].integer);
        sprite.height = int(size->items[1].integer);
        return true;
    }
    bool Spec(const SceneValue& value, SvgAtlasSpec& spec)
    {
        if (value.kind != SceneValue::kObject)
            return Fail(value, "'svgAtlas' must be an object");
        if (!Integer(value, "width", 1, spec.width, true) || !Integer(value, "height", 1, spec.height, true) ||
            !Integer(value, "padding", 0, spec.padding, false))
            return false;
        const SceneValue* sprites = value.Find("sprites");
        if (sprites == nullptr || sprites->kind != SceneValue::kArray)
            return Fail(value, "'sprites' must be a list");
        for (const SceneValue& item : sprites->items)
        {
            // The sprite is filled where it lies in the list; after a failure the half-read spec
            // is dropped by Resolve.
            spec.sprites.emplace_back();
            if (!Sprite(item, spec.sprites.back()))
                return false;
        }
        return true;
    }
    // The atlas of that spec, rasterised once for all its forms.
    const SvgAtlasImage* Build(const SvgAtlasSpec& spec, const SceneValue& at)
    {
        // The key holds the spec's contents, so equal atlases match wherever they are written. A
        // 64 by 32 atlas with padding 2 starts "64x32+2", followed by one entry for each sprite. A
        // new field in the spec that changes the result must be added here, or differing atlases
        // would share one image.
        std::string key = std::to_string(spec.width) + "x" + std::to_string(spec.height) + "+" + std::to_string(spec.padding);
        for (const SvgAtlasSprite& sprite : spec.sprites)
            key += "\n" + sprite.id + "\t" + sprite.name + "\t" + sprite.note + "\t" + std::to_string(sprite.width) + "\t" +
                   std::to_string(sprite.height) + "\t" + std::to_string(sprite.border) + "\t" + std::to_string(sprite.svg.size()) +
                   "\t" + sprite.svg;
        auto found = m_Built.find(key);
        if (found != m_Built.end())
            return &found->second;
        SvgAtlasImage atlas;
        std::string message;
        if (!BuildSvgAtlas(spec, atlas, message))
        {
            Fail(at, "svgAtlas: " + message);
            return nullptr;
        }
        // Map elements stay where they are when others are added, so the returned pointer holds
        // for as long as this AtlasForms does.
        return &m_Built.emplace(std::move(key), std::move(atlas)).first->second;
    }

    std::string m_Source;
    std::string m_Error;
    std::map<std::string, SvgAtlasImage> m_Built;
};
}  // namespace svgatlasvalue_detail

bool ResolveSvgAtlases(SceneValue& root, const std::string& sourceName, std::string& error)
{
    svgatlasvalue_detail::AtlasForms forms(sourceName);
    if (forms.Resolve(root))
        return true;
    error = forms.Error();
    return false;
}
