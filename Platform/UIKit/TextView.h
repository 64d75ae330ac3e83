#pragma once
// A multi-line text editor with the looks of a text view: a font, a text
// colour, whether the player may edit it, and the selected range. Nothing is
// drawn here: the presenter reads them. Main thread.

#include <cstddef>
#include <string>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/TextEditor.h"

namespace uikit
{
struct TextRange
{
    size_t location = 0;
    size_t length = 0;

    bool operator==(const TextRange& other) const { return location == other.location && length == other.length; }
};

class TextView : public TextEditor
{
public:
    explicit TextView(Rect frame = Rect()) : TextEditor(true, frame) {}

    const Font& GetFont() const { return m_Font; }
    void SetFont(const Font& font) { m_Font = font; }
    Color GetTextColor() const { return m_TextColor; }
    void SetTextColor(Color color) { m_TextColor = color; }
    bool IsEditable() const { return m_Editable; }
    void SetEditable(bool editable) { m_Editable = editable; }
    // In bytes of the UTF-8 text.
    TextRange GetSelectedRange() const { return m_Selected; }
    void SetSelectedRange(TextRange range) { m_Selected = range; }

private:
    Font m_Font{"OpenSans", 12.0};
    Color m_TextColor = Color::Black();
    bool m_Editable = true;
    TextRange m_Selected;
};
}  // namespace uikit
