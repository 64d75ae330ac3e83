#pragma once
// Puts a text field's edits under an observer's rule: a change that inserts
// text is offered to shouldAcceptText with the text the field would hold and
// the last UTF-16 code unit inserted; a refused one leaves the field as it was
// and reports nothing, an accepted one reports the new text to onTextChanged
// before the field shows it. Deletions are always allowed and reported. The
// field and the observer are not owned. Main thread.

#include <string>

namespace uikit
{
class TextField;
}

namespace pf {

class TextInputObserver
{
public:
    virtual ~TextInputObserver() = default;
    virtual bool shouldAcceptText(const std::string& text, char16_t lastCharacter) = 0;
    virtual void onTextChanged(const std::string& text) = 0;
};

class TextFieldDelegate
{
public:
    TextFieldDelegate() = default;
    ~TextFieldDelegate();
    TextFieldDelegate(const TextFieldDelegate&) = delete;
    TextFieldDelegate& operator=(const TextFieldDelegate&) = delete;

    void setObserver(TextInputObserver* observer) { m_observer = observer; }
    // Becomes the field's edit rule.
    void setTextField(uikit::TextField* field);
    void setString(const std::string& text);
    std::string getString() const;

    // The edit rule for a change of the field's UTF-8 bytes [start, start + count) to `replacement`.
    bool shouldChangeCharacters(size_t start, size_t count, const std::string& replacement);

private:
    uikit::TextField* m_textView = nullptr;
    TextInputObserver* m_observer = nullptr;
};

}
