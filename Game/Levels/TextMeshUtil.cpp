#include "Game/Levels/TextMeshUtil.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/LocalizationManager.h"

MANAGED_REGISTER(Game::TextMeshUtil, Game::kGameImage, "", "TextMeshUtil")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(IsCharacterWrapLanguage);
    MANAGED_METHOD(SetFormattedText);
    MANAGED_METHOD(Wrap);
}

namespace Game
{
using managed::Ref;

namespace
{
using Text = std::u16string_view;
constexpr std::size_t kNone = Text::npos;

// The text with its line breaks ("\r\n" and "\n") made spaces; the text itself when it has none.
Text WithoutLineBreaks(Text text, std::u16string& storage)
{
    if (text.find(u'\n') == kNone)
        return text;
    storage.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        storage += text[i] == u'\n' ? u' ' : text[i];
    }
    return storage;
}

void WrapByCharacters(Text text, std::size_t n, std::u16string& out)
{
    std::size_t count = 0;
    std::size_t nextTag = text.find(TextMeshUtil::kTagOpen);
    std::size_t i = 0;
    while (i < text.size())
    {
        if (i == nextTag)
        {
            // An unclosed tag runs to the end of the text.
            const std::size_t close = text.find(TextMeshUtil::kTagClose, i);
            const std::size_t end = close == kNone ? text.size() : close + 1;
            out.append(text.substr(i, end - i));
            i = end;
            nextTag = text.find(TextMeshUtil::kTagOpen, i);
            continue;
        }
        if (count == n)
        {
            out += u'\n';
            out += text[i++];
            count = 0;
            continue;
        }
        // A run of counted characters up to the next tag or the end of the line.
        const std::size_t stop = std::min({nextTag, text.size(), i + (n - count)});
        out.append(text.substr(i, stop - i));
        count += stop - i;
        i = stop;
    }
}

bool Holds(Text word, char16_t c) { return word.find(c) != kNone; }

void WrapByWords(Text text, std::size_t n, std::u16string& out)
{
    std::size_t sum = 0;
    std::size_t counted = 0;
    bool inMarkup = false;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t space = text.find(u' ', start);
        const bool last = space == kNone;
        const Text word = text.substr(start, last ? kNone : space - start);
        if (inMarkup || Holds(word, TextMeshUtil::kTagOpen))
        {
            inMarkup = !Holds(word, TextMeshUtil::kTagClose);
        }
        else
        {
            ++counted;
            sum += word.size();
            if (counted >= 2 && sum >= n)
            {
                out += u'\n';
                sum = 0;
            }
        }
        out.append(word);
        if (last)
            return;
        out += u' ';
        start = space + 1;
    }
}
}  // namespace

bool TextMeshUtil::IsCharacterWrapLanguage()
{
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    if (!localization || localization->currentLanguage.IsNull())
        return false;
    const std::u16string_view language = localization->currentLanguage->View();
    for (const char16_t* name : kCharacterWrapLanguages)
        if (language == name)
            return true;
    return false;
}

Ref<managed::String> TextMeshUtil::Wrap(const Ref<managed::String>& text, int32_t lineLength, bool characterMode)
{
    if (text.IsNull() || lineLength < 1)
        return text;
    std::u16string storage;
    const Text source = WithoutLineBreaks(text->View(), storage);
    std::u16string out;
    out.reserve(source.size() + source.size() / static_cast<std::size_t>(lineLength) + 1);
    if (characterMode)
        WrapByCharacters(source, static_cast<std::size_t>(lineLength), out);
    else
        WrapByWords(source, static_cast<std::size_t>(lineLength), out);
    return managed::String::New(out);
}

void TextMeshUtil::SetFormattedText(Ref<ZelvoEngine::TextMesh> mesh, int32_t lineLength)
{
    if (!mesh || lineLength < 1)
        return;
    mesh->set_text(Wrap(mesh->get_text(), lineLength, IsCharacterWrapLanguage()));
}
}  // namespace Game
