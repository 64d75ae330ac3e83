#pragma once
// The gender choice of the age query: a title and two radio buttons, centred
// in one row. Tapping a button selects it (1 male, 2 female) and tells the handler.

#include <functional>
#include <memory>

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Label.h"

namespace svc {

class SGenderView : public uikit::View
{
public:
    explicit SGenderView(std::function<void(int32_t gender)> handler);

    int32_t gender() const { return m_gender; }
    void setTextColor(uikit::Color color);
    int32_t computeSize();
    void LayoutSubviews() override;

    uikit::Label& titleLabel() { return m_titleLabel; }
    uikit::Button& maleButton() { return *m_maleButton; }
    uikit::Button& femaleButton() { return *m_femaleButton; }

private:
    std::unique_ptr<uikit::Button> createGenderButton(const std::string& title);
    void buttonTapped(uikit::Button* sender);

    uikit::Label m_titleLabel;
    std::unique_ptr<uikit::Button> m_maleButton;
    std::unique_ptr<uikit::Button> m_femaleButton;
    int32_t m_spacing = 0;
    int32_t m_gender = 0;
    std::function<void(int32_t)> m_handler;
};

// An image of the age query folder by name; null when missing.
uikit::ImagePtr ageQueryImage(const std::string& name);

}
