#pragma once
// A view that shows a text in a font, colour and alignment, on one line or
// wrapped over several. It takes no touches unless told to. Nothing is drawn
// here: Draw records the rectangle the text goes into, for the presenter.

#include <string>

#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/View.h"

namespace uikit
{
enum TextAlignment
{
    kTextAlignmentLeft = 0,
    kTextAlignmentCenter = 1,
    kTextAlignmentRight = 2,
};

enum LineBreakMode
{
    kLineBreakWordWrap = 0,
    kLineBreakCharWrap = 1,
    kLineBreakClip = 2,
    kLineBreakTruncateTail = 4,
};

class Label : public View
{
public:
    explicit Label(Rect frame = Rect());

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    const Font& GetFont() const { return m_Font; }
    void SetFont(const Font& font) { m_Font = font; }
    Color GetTextColor() const { return m_TextColor; }
    void SetTextColor(Color color) { m_TextColor = color; }
    int GetTextAlignment() const { return m_Alignment; }
    void SetTextAlignment(int alignment) { m_Alignment = alignment; }
    // 0: as many lines as the text needs.
    int GetNumberOfLines() const { return m_Lines; }
    void SetNumberOfLines(int lines) { m_Lines = lines; }
    int GetLineBreakMode() const { return m_LineBreak; }
    void SetLineBreakMode(int mode) { m_LineBreak = mode; }
    // A one-line text wider than the label shrinks its font to fit.
    bool GetAdjustsFontSizeToFitWidth() const { return m_AdjustsToWidth; }
    void SetAdjustsFontSizeToFitWidth(bool adjusts) { m_AdjustsToWidth = adjusts; }

    // The point size the text shows at (smaller than the font's while it shrinks to fit).
    double GetDisplayedPointSize() const;
    // The text's size in the font: one line, or wrapped within the label's
    // width when more lines are allowed.
    Size GetTextSize() const;
    // The label becomes as big as its text (whole points, origin kept).
    void SizeToFit();

    // Records where the text goes: DrawTextInRect with the bounds.
    void Draw();
    virtual void DrawTextInRect(Rect rect) { m_TextRect = rect; }
    Rect GetLastTextRect() const { return m_TextRect; }

private:
    std::string m_Text;
    Font m_Font{"OpenSans", 17.0};
    Color m_TextColor = Color::Black();
    int m_Alignment = kTextAlignmentLeft;
    int m_Lines = 1;
    int m_LineBreak = kLineBreakTruncateTail;
    bool m_AdjustsToWidth = false;
    Rect m_TextRect;
};
}  // namespace uikit
