/*
 * Registers the sprite record's fields with the managed runtime and builds a record from one row's
 * values. ReadSpriteTable in the atlas creates the records this way, and ReadUvTable completes
 * them afterwards.
 */
#include "Game/Utility/SpriteDef.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SpriteDef, Game::kGameImage, "", "SpriteDef")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(id);
    MANAGED_FIELD(name);
    MANAGED_FIELD(note);
    MANAGED_FIELD(extra);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(rectWidth);
    MANAGED_FIELD(rectHeight);
    MANAGED_FIELD(offsetX);
    MANAGED_FIELD(offsetY);
    MANAGED_FIELD(pivotX);
    MANAGED_FIELD(pivotY);
    MANAGED_FIELD(width);
    MANAGED_FIELD(height);
    MANAGED_FIELD(aux);
    MANAGED_FIELD(border);
    MANAGED_FIELD(tag);
    MANAGED_FIELD(uvRect);
}

namespace Game
{
// Takes everything except uvRect, which keeps its default until a UV row with this ID sets it. The
// eleven integers from x to aux stand in the order of the sprite table's columns, so swapping two
// parameters of the same type would compile and silently mix up the data.
SpriteDef::SpriteDef(managed::Ref<managed::String> id_, managed::Ref<managed::String> name_,
                     managed::Ref<managed::String> note_, managed::Ref<managed::String> extra_, int32_t x_, int32_t y_,
                     int32_t rectWidth_, int32_t rectHeight_, int32_t offsetX_, int32_t offsetY_, int32_t pivotX_,
                     int32_t pivotY_, int32_t width_, int32_t height_, int32_t aux_, int32_t border_,
                     managed::Ref<managed::String> tag_)
    : id(std::move(id_)), name(std::move(name_)), note(std::move(note_)), extra(std::move(extra_)), x(x_), y(y_),
      rectWidth(rectWidth_), rectHeight(rectHeight_), offsetX(offsetX_), offsetY(offsetY_), pivotX(pivotX_),
      pivotY(pivotY_), width(width_), height(height_), aux(aux_), border(border_), tag(std::move(tag_))
{
}
}  // namespace Game
