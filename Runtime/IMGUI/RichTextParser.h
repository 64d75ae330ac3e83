#pragma once
// Rich-text markup: the tags b, i, color, size, material and quad found in a
// UTF-16 text, as a list of format changes in text order. The tags stay in the
// text; the layout skips them. Improperly nested tags drop the whole list, so
// the text is then shown with its markup. Names match case-insensitively on
// the low byte of each code unit.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/IMGUI/TextFormat.h"

// Tag kinds in table order; names 6 to 9 are quad attributes only.
enum RichTextTagKind
{
    kTagBold = 0,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight,
    kTagKindCount
};

void ParseRichText(const uint16_t* text, int32_t length, std::vector<TextFormatChange>& changes);
// The kind of the tag starting at index (its '<'), -1 when there is none; index
// moves to the '=', ' ' or '>' after the name.
int32_t ParseRichTextTag(const uint16_t* text, int32_t length, int32_t& index, bool& closing);
// The first name directly followed by '=' at index; index moves to that '='.
int32_t MatchTagAttribute(const uint16_t* text, int32_t length, int32_t& index);
// The value after the '=' at index, narrowed to bytes; index ends on the code unit that stopped it.
std::string ReadTagValue(const uint16_t* text, int32_t length, int32_t& index, bool stopAtSpace);
ColorRGBA32 ParseRichTextColor(const std::string& value);
void ParseQuadAttributes(const uint16_t* text, int32_t length, int32_t& index, TextFormatChange& change);
bool IsTagNestingValid(const std::vector<TextFormatChange>& changes);
