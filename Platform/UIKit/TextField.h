#pragma once
// A one-line text input. Becoming the first responder sends editing-did-begin
// (and takes the focus from the field that had it, which sends
// editing-did-end); typed text sends editing-changed; the return key asks the
// should-return handler. A tap that ends over an enabled field focuses it, and
// the focused field takes the system keyboard (SystemKeyboard) while an
// application runs. The text may be secure (shown as dots by the presenter).

#include <functional>
#include <string>

#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/Label.h"

namespace uikit
{
enum TextFieldViewMode
{
    kTextFieldViewModeNever = 0,
    kTextFieldViewModeAlways = 3,
};

class TextField : public Control
{
public:
    explicit TextField(Rect frame = Rect());
    ~TextField() override;

    const std::string& GetText() const { return m_Text; }
    // Sends nothing (as when a program sets it).
    void SetText(const std::string& text) { m_Text = text; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    void SetPlaceholder(const std::string& placeholder) { m_Placeholder = placeholder; }
    bool IsSecureTextEntry() const { return m_Secure; }
    void SetSecureTextEntry(bool secure) { m_Secure = secure; }
    const Font& GetFont() const { return m_Font; }
    void SetFont(const Font& font) { m_Font = font; }
    Color GetTextColor() const { return m_TextColor; }
    void SetTextColor(Color color) { m_TextColor = color; }
    bool GetAdjustsFontSizeToFitWidth() const { return m_AdjustsToWidth; }
    void SetAdjustsFontSizeToFitWidth(bool adjusts) { m_AdjustsToWidth = adjusts; }
    ImagePtr GetBackground() const { return m_Background; }
    void SetBackground(ImagePtr image) { m_Background = std::move(image); }
    // Not owned.
    View* GetRightView() const { return m_RightView; }
    void SetRightView(View* view) { m_RightView = view; }
    int GetRightViewMode() const { return m_RightViewMode; }
    void SetRightViewMode(int mode) { m_RightViewMode = mode; }
    // 0 default, 9 done.
    int GetReturnKeyType() const { return m_ReturnKey; }
    void SetReturnKeyType(int type) { m_ReturnKey = type; }

    // Answers whether the return key was handled; none answers true.
    void SetShouldReturnHandler(std::function<bool(TextField&)> handler) { m_ShouldReturn = std::move(handler); }
    bool PressReturn();

    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const;
    // The field that has the focus, or null.
    static TextField* GetFirstResponder();

    // Asked before an edit of the player changes the text: the bytes of the
    // UTF-8 text replaced (start and count) and their replacement. False
    // refuses the edit.
    typedef std::function<bool(TextField&, size_t start, size_t count, const std::string& replacement)>
        ShouldChangeHandler;
    void SetShouldChangeHandler(ShouldChangeHandler handler) { m_ShouldChange = std::move(handler); }
    // The player replaced a range (typed, deleted or pasted): the handler is
    // asked, then the text changes and editing-changed is sent. False when
    // refused or out of range.
    bool ReplaceCharactersByUser(size_t start, size_t count, const std::string& replacement);

    // The player typed: appends and sends editing-changed.
    void InsertText(const std::string& text);
    // The player removed everything.
    void ClearTextByUser();
    // The player pressed backspace: the last character (not byte) goes.
    void DeleteBackward();

    void TouchesEnded(const TouchList& touches, const TouchEvent& event) override;

private:
    std::string m_Text;
    std::string m_Placeholder;
    bool m_Secure = false;
    Font m_Font{"OpenSans", 17.0};
    Color m_TextColor = Color::Black();
    bool m_AdjustsToWidth = false;
    ImagePtr m_Background;
    View* m_RightView = nullptr;
    int m_RightViewMode = kTextFieldViewModeNever;
    int m_ReturnKey = 0;
    std::function<bool(TextField&)> m_ShouldReturn;
    ShouldChangeHandler m_ShouldChange;
};
}  // namespace uikit
