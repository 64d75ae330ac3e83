/*
 * Reads a sprite atlas description from JSON and keeps a table of named regions on one texture.
 * Load checks the document's form and passes each frame to ReadFrame, which validates it and adds
 * its region; AddSprite puts regions in the same table directly. The texture must be set before
 * regions are made, because its width and height go into each of them.
 */
#include "Game/Utility/PromoAtlas.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/PromoMaterial.h"
#include "Platform/Managed/Json/JsonValue.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture2D.h"

MANAGED_REGISTER(Game::PromoAtlas, Game::kGameImage, "", "PromoAtlas")
{
    builder.Sealed();
    MANAGED_FIELD(texture);
    MANAGED_FIELD(material);
    MANAGED_NATIVE_FIELD(m_Sprites);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(AddSprite);
    MANAGED_METHOD(Unload);
}

namespace Game
{
using managed::JsonValue;
using managed::Ref;
using managed::String;

namespace
{
// The bound also keeps sums within int32_t: x + w is at most 65536.
constexpr int32_t kLargestSide = 1 << 15;

// An integer member within 0 and the largest side.
bool ReadSize(const JsonValue& object, std::u16string_view key, int32_t& value)
{
    const JsonValue* member = object.Find(key);
    if (member == nullptr || member->kind != JsonValue::kNumber || !member->integral || member->number < 0 ||
        member->number > kLargestSide)
        return false;
    value = int32_t(member->number);
    return true;
}

// A pivot coordinate: integers as they are, other numbers rounded half up.
bool ReadPivot(const JsonValue& object, std::u16string_view key, int32_t& value)
{
    const JsonValue* member = object.Find(key);
    // Unlike a size, a pivot may be negative or lie outside its frame; only its magnitude is
    // limited.
    if (member == nullptr || member->kind != JsonValue::kNumber || std::fabs(member->number) > kLargestSide)
        return false;
    // Adding 0.5 and taking the floor turns 2.5 into 3 and -2.5 into -2.
    value = member->integral ? int32_t(member->number) : int32_t(std::floor(member->number + 0.5));
    return true;
}

std::u16string WithoutExtension(const std::u16string& fileName)
{
    // Only the last extension goes: "hero.idle.png" becomes "hero.idle". A name whose only dot
    // comes first, such as ".png", stays whole, so the result is not empty.
    const size_t dot = fileName.rfind(u'.');
    return dot == std::u16string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}
}  // namespace

bool PromoAtlas::Load(Ref<String> json, Ref<ZelvoEngine::Texture2D> atlasTexture)
{
    // The texture is taken over before parsing because ReadFrame checks frames against its size. A
    // failed load therefore leaves the new texture and material in place, with no sprites.
    texture = atlasTexture;
    material = MakePromoMaterial(atlasTexture);
    m_Sprites.clear();
    JsonValue document;
    managed::JsonError error;
    if (json.IsNull() || !managed::ParseJson(json->ToUtf8(), document, error) || document.kind != JsonValue::kObject)
        return false;
    const JsonValue* format = document.Find(u"format");
    const JsonValue* frames = document.Find(u"frames");
    if (format == nullptr || format->kind != JsonValue::kString || frames == nullptr ||
        frames->kind != JsonValue::kArray)
        return false;
    // The format decides two things in ReadFrame: whether a frame may carry a pivot, and whether
    // its file name keeps its extension.
    bool pivotForm = false;
    if (format->text == u"frames-pivot" || format->text == u"frames-2")
        pivotForm = true;
    else if (format->text != u"frames")
        return false;
    for (const JsonValue& frame : frames->items)
        if (!ReadFrame(frame, pivotForm))
        {
            // One bad frame rejects the whole document, so the frames read before it are dropped
            // too and no partial table remains.
            m_Sprites.clear();
            return false;
        }
    return true;
}

bool PromoAtlas::ReadFrame(const JsonValue& frame, bool pivotForm)
{
    if (frame.kind != JsonValue::kObject)
        return false;
    const JsonValue* fileName = frame.Find(u"filename");
    const JsonValue* rectangle = frame.Find(u"frame");
    if (fileName == nullptr || fileName->kind != JsonValue::kString || fileName->text.empty() ||
        rectangle == nullptr || rectangle->kind != JsonValue::kObject)
        return false;
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (!ReadSize(*rectangle, u"x", x) || !ReadSize(*rectangle, u"y", y) || !ReadSize(*rectangle, u"w", w) ||
        !ReadSize(*rectangle, u"h", h))
        return false;
    const int32_t W = texture ? texture->get_width() : 0, H = texture ? texture->get_height() : 0;
    // A frame may touch the far edge but not cross it: on a texture 256 wide, x 192 with w 64
    // passes and w 65 fails. Without a texture both limits are 0.
    if (x + w > W || y + h > H)
        return false;
    // The centre is the default pivot, halved as integers: a frame 15 wide gets 7. A pivot member
    // replaces it, and must then hold both coordinates.
    int32_t px = w / 2, py = h / 2;
    if (!pivotForm)
    {
        const JsonValue* rotated = frame.Find(u"rotated");
        if (rotated != nullptr && rotated->kind != JsonValue::kBool)
            return false;
    }
    else if (const JsonValue* pivot = frame.Find(u"pivot"))
    {
        if (pivot->kind != JsonValue::kObject || !ReadPivot(*pivot, u"x", px) || !ReadPivot(*pivot, u"y", py))
            return false;
    }
    const std::u16string spriteName = pivotForm ? fileName->text : WithoutExtension(fileName->text);
    // Names are compared after the extension is removed, so in the plain form "hero.png" and
    // "hero.jpg" collide and the load fails.
    if (m_Sprites.count(spriteName) != 0)
        return false;
    m_Sprites[spriteName] = SpriteRegion::Make(x, y, w, h, px, py, W, H);
    return true;
}

void PromoAtlas::AddSprite(Ref<String> spriteName, int32_t x, int32_t y, int32_t w, int32_t h, int32_t px, int32_t py)
{
    if (spriteName.IsNull())
        return;
    const int32_t W = texture ? texture->get_width() : 0, H = texture ? texture->get_height() : 0;
    // A name already in the table gets the new region here, whereas a repeated name in Load is an
    // error.
    m_Sprites[std::u16string(spriteName->View())] = SpriteRegion::Make(x, y, w, h, px, py, W, H);
}

bool PromoAtlas::TryGetSprite(Ref<String> spriteName, SpriteRegion& region) const
{
    if (spriteName.IsNull())
        return false;
    auto found = m_Sprites.find(std::u16string(spriteName->View()));
    if (found == m_Sprites.end())
        return false;
    // The caller's region is written only on success; after false it still holds its earlier
    // value.
    region = found->second;
    return true;
}

std::vector<std::u16string> PromoAtlas::SpriteNames() const
{
    std::vector<std::u16string> names;
    for (const auto& entry : m_Sprites)
        names.push_back(entry.first);
    return names;
}

void PromoAtlas::Unload()
{
    // The material is destroyed while the reference to it is still held. The table is not touched,
    // so names can still be looked up until the next Load.
    DestroyPromoMaterial(material);
    material = nullptr;
    texture = nullptr;
}
}  // namespace Game
