#pragma once
// The store's page of a product (another application), presented modally;
// its delegate hears when the user closes it. There is no store to load the
// page from, so the page names the product, says it cannot be loaded here,
// and offers Done (the back key too), in the user's language (English or
// German). Main thread.

#include <memory>
#include <string>

#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace uikit
{
class Button;
class Label;
class StoreProductViewController;

class StoreProductViewControllerDelegate
{
public:
    virtual void ProductViewControllerDidFinish(StoreProductViewController& controller) = 0;

protected:
    ~StoreProductViewControllerDelegate() = default;
};

class StoreProductViewController : public ViewController
{
public:
    explicit StoreProductViewController(const std::string& productIdentifier);
    ~StoreProductViewController() override;

    const std::string& GetProductIdentifier() const { return m_Product; }
    // Not owned.
    void SetDelegate(StoreProductViewControllerDelegate* delegate) { m_Delegate = delegate; }
    // The user closes the page.
    void Done();

    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

    // What the page shows.
    Button& GetDoneButton() { return *m_DoneButton; }
    Label& GetTitleLabel() { return *m_TitleLabel; }
    Label& GetProductLabel() { return *m_ProductLabel; }
    Label& GetNoteLabel() { return *m_NoteLabel; }

private:
    void LayOut();

    View m_PageView;
    View m_Bar;
    std::unique_ptr<Label> m_TitleLabel;
    std::unique_ptr<Button> m_DoneButton;
    std::unique_ptr<Label> m_ProductLabel;
    std::unique_ptr<Label> m_NoteLabel;
    std::string m_Product;
    StoreProductViewControllerDelegate* m_Delegate = nullptr;
    BackKeyResponder m_BackKey{[this]() { Done(); }};
};
}  // namespace uikit
