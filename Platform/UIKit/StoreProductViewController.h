#pragma once
// The store's page of a product (another application), presented modally;
// its delegate hears when the user closes it. Nothing is drawn: a test plays
// the user with Done. Main thread.

#include <string>

#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace uikit
{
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

private:
    View m_PageView;
    std::string m_Product;
    StoreProductViewControllerDelegate* m_Delegate = nullptr;
};
}  // namespace uikit
