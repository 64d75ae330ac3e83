/*
 * Computes a round, soft-edged alpha image and wraps it as a texture object for the default
 * resources. The pixels become hex text inside a record built member by member, which is appended
 * to the section's objects only if the texture class exists and the local ID is still free.
 */
#include "tools/SceneCompiler/BuiltInSpotCookie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Runtime/Objects/Object.h"
#include "tools/SceneCompiler/DefaultResourceObjects.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace builtinspotcookie_detail
{
constexpr int64_t kCookieLocalID = 10001;
constexpr int kAlpha8Format = 1;
constexpr int kBilinearFilter = 1;
constexpr int kClampWrap = 1;

// Sets only kind and line; the truth value is left at SceneValue's default.
SceneValue False(int line)
{
    SceneValue value;
    value.kind = SceneValue::kBool;
    value.line = line;
    return value;
}

// Works on a copy and returns it, so a caller must assign the result back or the new member is
// lost.
SceneValue Member(SceneValue record, const char* key, SceneValue value)
{
    record.members.push_back(SceneMember{key, std::move(value)});
    return record;
}

// Two digits a byte, with a leading zero where needed (5 gives "05"), so the 1024 bytes become
// 2048 characters.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    char digits[3];
    for (uint8_t byte : bytes)
    {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

SceneValue CookieEntry(int line)
{
    const std::vector<uint8_t> image = MakeSpotCookieImage();
    SceneValue settings = MakeSceneRecord(line);
    settings = Member(settings, "m_FilterMode", MakeSceneInteger(kBilinearFilter, line));
    settings = Member(settings, "m_WrapMode", MakeSceneInteger(kClampWrap, line));
    SceneValue fields = MakeSceneRecord(line);
    fields = Member(fields, "m_Name", MakeSceneString("Soft.psd", line));
    fields = Member(fields, "m_Width", MakeSceneInteger(kSpotCookieSize, line));
    fields = Member(fields, "m_Height", MakeSceneInteger(kSpotCookieSize, line));
    // One byte a pixel: 32 * 32 = 1024.
    fields = Member(fields, "m_CompleteImageSize", MakeSceneInteger(int64_t(image.size()), line));
    fields = Member(fields, "m_TextureFormat", MakeSceneInteger(kAlpha8Format, line));
    fields = Member(fields, "m_MipMap", False(line));
    fields = Member(fields, "m_ImageCount", MakeSceneInteger(1, line));
    fields = Member(fields, "m_TextureDimension", MakeSceneInteger(2, line));
    fields = Member(fields, "m_TextureSettings", settings);
    fields = Member(fields, "image data", MakeSceneString(Hex(image), line));
    SceneValue entry = MakeSceneRecord(line);
    entry = Member(entry, "class", MakeSceneString("Texture2D", line));
    entry = Member(entry, "localID", MakeSceneInteger(kCookieLocalID, line));
    return Member(entry, "fields", fields);
}
}  // namespace builtinspotcookie_detail

using namespace builtinspotcookie_detail;

std::vector<uint8_t> MakeSpotCookieImage()
{
    std::vector<uint8_t> image(size_t(kSpotCookieSize) * kSpotCookieSize);
    for (int y = 0; y < kSpotCookieSize; ++y)
        for (int x = 0; x < kSpotCookieSize; ++x)
        {
            // Pixel centres, -1 to 1 across.
            const float u = (x + 0.5f) * 2.0f / kSpotCookieSize - 1.0f;
            const float v = (y + 0.5f) * 2.0f / kSpotCookieSize - 1.0f;
            // Clamping must come before the smoothing, whose curve rises again below 0: a corner
            // pixel, 1.37 from the centre, has t = -0.37 and would get alpha 131 instead of 0.
            const float t = std::clamp(1.0f - std::sqrt(u * u + v * v), 0.0f, 1.0f);
            // Flat at both ends, so the light has no visible ring. The four middle pixels, at t =
            // 0.956, get 254.
            const float smooth = t * t * (3.0f - 2.0f * t);
            image[size_t(y) * kSpotCookieSize + x] = uint8_t(std::lround(smooth * 255.0f));
        }
    return image;
}

void AddBuiltInSpotCookie(SceneValue& root)
{
    SceneValue* objects = FindDefaultResourceObjects(root);
    if (objects == nullptr || Object::StringToClassID("Texture2D") < 0 || DescribesLocalID(*objects, kCookieLocalID))
        return;
    // The new values all take the line of the objects list, having none of their own.
    objects->items.push_back(CookieEntry(objects->line));
}
