#pragma once
// ComponentTextReader: the lines of a component description, with the depth (leading tabs) of the
// next line read ahead, and the reference list that reference lines index.
#include <string>
#include <string_view>

#include "Game/Levels/DescriptionLine.h"
#include "Platform/Managed/List.h"

namespace Game
{
class ComponentTextReader final : public managed::Object
{
    MANAGED_CLASS(ComponentTextReader, managed::Object)
public:
    using ReferenceList = managed::List<managed::Ref<ZelvoEngine::Object>>;

    ComponentTextReader() = default;
    ComponentTextReader(managed::Ref<managed::String> text, managed::Ref<ReferenceList> references_);
    ComponentTextReader(std::u16string text, managed::Ref<ReferenceList> references_);

    // The number of tabs that start the next line (read once, then cached); 0 at the end. A depth
    // beyond DescriptionKeywords::maxDepth raises FormatException.
    int32_t PeekDepth();
    // The rest of the current line; EndOfStreamException past the end of the text.
    managed::Ref<managed::String> ReadLine();
    // Null for a rejected line.
    managed::Ref<DescriptionLine> ReadTypedLine();
    managed::Ref<DescriptionLine> ReadKeyLine();
    // The same, raising FormatException for a rejected line.
    managed::Ref<DescriptionLine> ExpectTypedLine();
    managed::Ref<DescriptionLine> ExpectKeyLine();
    // Null without a reference list; ArgumentOutOfRangeException outside it.
    managed::Ref<ZelvoEngine::Object> GetReference(int32_t index);

    managed::Ref<ReferenceList> references;

private:
    // The rest of the current line, within m_Text.
    std::u16string_view NextLine();

    std::u16string m_Text;
    size_t m_Position = 0;
    int32_t m_Depth = 0;
    bool m_DepthValid = false;
};
}  // namespace Game
