#pragma once
// One parameter of a procedural description, with its current value.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct SubstanceValue
{
    float scalar[4] = { 0, 0, 0, 0 };
    int32_t texture = 0; // PPtr<Texture2D>
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;
};

struct SubstanceInput
{
    enum Type
    {
        kTypeEnumeration = 7,
        kTypeTexture = 8,
    };
    enum Flags : uint32_t
    {
        kFlagChanged = 0x2,       // the worker sends the value to the kit
        kFlagResend = 0x8,        // the kit has not seen the value since the last link
        kFlagClamp = 0x10,
    };
    // The kit type of image inputs.
    static constexpr int kInternalTypeImage = 5;

    std::string name;
    std::string label;
    std::string group;
    int32_t type = 0;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
    uint32_t flags = 0;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;

    // Not stored: the identifier after linking, which the kit may rename.
    uint32_t linkedIdentifier = 0;

    // Numeric components of the kit type: 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 4, 4 -> 1,
    // 8 -> 2, 9 -> 3, 10 -> 4; none otherwise.
    static int ComponentCount(int internalType);
    static bool IsIntegerType(int internalType);
};
