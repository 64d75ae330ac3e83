#include "Game/Levels/TextMeshUtil.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The index of the first unit in [from, to) that is one of the stop units, else `to`. Eight units a
// step where the processor compares them at once: a wrap is mostly this scan.
template <std::size_t N>
std::size_t FindAny(Text text, std::size_t from, std::size_t to, const std::array<char16_t, N>& stops)
{
#if defined(__SSE2__)
    __m128i wanted[N];
    for (std::size_t k = 0; k < N; ++k)
        wanted[k] = _mm_set1_epi16(static_cast<short>(stops[k]));
    for (; from + 8 <= to; from += 8)
    {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        __m128i hit = _mm_cmpeq_epi16(units, wanted[0]);
        for (std::size_t k = 1; k < N; ++k)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(units, wanted[k]));
        if (const int mask = _mm_movemask_epi8(hit))
            return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    for (; from < to; ++from)
        for (char16_t stop : stops)
            if (text[from] == stop)
                return from;
    return to;
}

// Line breaks already in the text ("\r\n" and "\n") read as one space each.
bool IsLineBreakPair(Text text, std::size_t at) { return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n'; }

void AppendReadingBreaksAsSpaces(Text text, std::u16string& out)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (IsLineBreakPair(text, i))
            continue;
        out += text[i] == u'\n' ? u' ' : text[i];
    }
}

void WrapByCharacters(Text text, std::size_t n, std::u16string& out)
{
    const std::size_t length = text.size();
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < length)
    {
        if (text[i] == TextMeshUtil::kTagOpen)
        {
            // A tag is copied uncounted, up to its close; an unclosed one runs to the end.
            const std::size_t close = FindAny<1>(text, i + 1, length, {TextMeshUtil::kTagClose});
            const std::size_t end = close == length ? length : close + 1;
            AppendReadingBreaksAsSpaces(text.substr(i, end - i), out);
            i = end;
            continue;
        }
        if (IsLineBreakPair(text, i))
        {
            ++i;
            continue;
        }
        const char16_t shown = text[i] == u'\n' ? u' ' : text[i];
        if (count == n)
        {
            out += u'\n';
            out += shown;
            count = 0;
            ++i;
            continue;
        }
        // A run of plain units up to the line's end or the next tag or line break.
        const std::size_t stop = FindAny<3>(text, i, std::min(length, i + (n - count)), {TextMeshUtil::kTagOpen, u'\n', u'\r'});
        if (stop == i)
        {
            out += shown;
            ++count;
            ++i;
            continue;
        }
        out.append(text.substr(i, stop - i));
        count += stop - i;
        i = stop;
    }
}

// One word of the text from `start`: where it ends, where the next one starts (past its one space
// or line break), and whether it holds a tag's opening or closing unit.
struct Word
{
    std::size_t end = 0;
    std::size_t next = 0;
    bool opens = false;
    bool closes = false;
};

Word ScanWord(Text text, std::size_t start)
{
    Word word;
    std::size_t at = start;
    while (true)
    {
        at = FindAny<5>(text, at, text.size(), {u' ', u'\n', u'\r', TextMeshUtil::kTagOpen, TextMeshUtil::kTagClose});
        if (at == text.size())
        {
            word.end = word.next = at;
            return word;
        }
        const char16_t unit = text[at];
        if (unit == u' ' || unit == u'\n' || IsLineBreakPair(text, at))
        {
            word.end = at;
            word.next = at + (unit == u'\r' ? 2 : 1);
            return word;
        }
        word.opens |= unit == TextMeshUtil::kTagOpen;
        word.closes |= unit == TextMeshUtil::kTagClose;
        ++at;
    }
}

void WrapByWords(Text text, std::size_t n, std::u16string& out)
{
    std::size_t sum = 0;
    std::size_t counted = 0;
    bool inMarkup = false;
    std::size_t start = 0;
    while (true)
    {
        const Word word = ScanWord(text, start);
        if (inMarkup || word.opens)
        {
            inMarkup = !word.closes;
        }
        else
        {
            ++counted;
            sum += word.end - start;
            if (counted >= 2 && sum >= n)
            {
                out += u'\n';
                sum = 0;
            }
        }
        out.append(text.substr(start, word.end - start));
        if (word.end == text.size())
            return;
        out += u' ';
        start = word.next;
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
    const Text source = text->View();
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
