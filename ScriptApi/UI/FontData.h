/*
 * Holds the text settings as plain fields with a getter and a setter for each. The setters store
 * what they are given and tell nobody, so the owner has to trigger its own redraw after a change.
 * Loading is the one moment when values are corrected, through the deserialization callback.
 */
#pragma once
// ZelvoEngine.UI.FontData: the stored text settings a text control hands to the text generator
// (font, size, style, best-fit limits, alignment, rich text, overflow modes, line spacing). Sizes
// load clamped to 0..300.
#include "ScriptApi/Core/ISerializationCallbackReceiver.h"
#include "ScriptApi/Core/TextLayout.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/FontStyle.h"
#include "ScriptApi/Rendering/TextWrapMode.h"

namespace ZelvoEngine::UI
{
class FontData final : public managed::Object, public ISerializationCallbackReceiver
{
    MANAGED_CLASS(FontData, managed::Object)
public:
    // The field initializers below are the defaults this hands out, with no font set.
    static managed::Ref<FontData> get_defaultFontData();

    managed::Ref<Font> get_font() const { return m_Font; }
    void set_font(managed::Ref<Font> value) { m_Font = std::move(value); }
    int32_t get_fontSize() const { return m_FontSize; }
    // Not clamped: 500 reads back as 500 until the object is saved and loaded, when it becomes
    // 300.
    void set_fontSize(int32_t value) { m_FontSize = value; }
    FontStyle get_fontStyle() const { return m_FontStyle; }
    void set_fontStyle(FontStyle value) { m_FontStyle = value; }
    bool get_bestFit() const { return m_BestFit; }
    void set_bestFit(bool value) { m_BestFit = value; }
    int32_t get_minSize() const { return m_MinSize; }
    void set_minSize(int32_t value) { m_MinSize = value; }
    int32_t get_maxSize() const { return m_MaxSize; }
    void set_maxSize(int32_t value) { m_MaxSize = value; }
    TextAnchor get_alignment() const { return m_Alignment; }
    void set_alignment(TextAnchor value) { m_Alignment = value; }
    bool get_richText() const { return m_RichText; }
    void set_richText(bool value) { m_RichText = value; }
    HorizontalWrapMode get_horizontalOverflow() const { return m_HorizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode value) { m_HorizontalOverflow = value; }
    VerticalWrapMode get_verticalOverflow() const { return m_VerticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode value) { m_VerticalOverflow = value; }
    float get_lineSpacing() const { return m_LineSpacing; }
    void set_lineSpacing(float value) { m_LineSpacing = value; }

    // The interface pairs this with the load hook; the fields are already in the form they are
    // stored in.
    void OnBeforeSerialize() override {}
    // Clamps the three sizes to 0..300; the minimum may end above the maximum.
    void OnAfterDeserialize() override;

    // Public to C++ code, though registration marks this and the other fields private for scripts.
    managed::Ref<Font> m_Font;
    int32_t m_FontSize = 14;
    FontStyle m_FontStyle = FontStyle::Normal;
    bool m_BestFit = false;
    // The starting limits, 10 and 40, enclose the default size of 14, so best fit can be switched
    // on without setting them first.
    int32_t m_MinSize = 10;
    int32_t m_MaxSize = 40;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_RichText = true;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
    float m_LineSpacing = 1;
};
}  // namespace ZelvoEngine::UI
