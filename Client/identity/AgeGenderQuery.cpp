/*
 * Connects AgeGenderQuery to a dialog built by an exchangeable factory shared by the whole
 * process. When no factory is set or it returns nothing, the query still works as an object: the
 * setters do nothing, and show() keeps its delegate and logs the prompt.
 */
#include "Client/identity/AgeGenderQuery.h"

#include <mutex>

#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/SAgeQueryDelegate.h"
#include "Quillon/source/lang/Analytics.h"

namespace svc {

namespace {

std::mutex g_factoryMutex;

AgeQueryDialogFactory& factory()
{
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static auto* instance = new AgeQueryDialogFactory();
    return *instance;
}

AgeQueryColor toDialogColor(const AgeGenderQuery::Color& color)
{
    // Maps 0 to 255 onto 0 to 1: 51 becomes 0.2.
    return AgeQueryColor{color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
}

}

void setAgeQueryDialogFactory(const AgeQueryDialogFactory& newFactory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    factory() = newFactory;
}

std::unique_ptr<AgeQueryDialog> makeAgeQueryDialog()
{
    AgeQueryDialogFactory made;
    {
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        made = factory();
    }
    // The copy is called after the lock is released, so a factory may itself set another one
    // without deadlock.
    return made ? made() : nullptr;
}

class AgeGenderQuery::Impl
{
public:
    std::unique_ptr<AgeQueryDialog> controller;
    // Owned here, while the dialog gets only a bare pointer. Declared after controller, it is
    // destroyed first, so the destructor detaches it beforehand.
    std::unique_ptr<SAgeQueryDelegate> delegate;
};

AgeGenderQuery::AgeGenderQuery(bool cancellable, const std::string& title) : m_impl(new Impl)
{
    m_impl->controller = makeAgeQueryDialog();
    if (m_impl->controller == nullptr)
        return;
    m_impl->controller->setCancellable(cancellable);
    m_impl->controller->setTitleText(title.c_str());
}

AgeGenderQuery::~AgeGenderQuery()
{
    if (m_impl->controller != nullptr)
        m_impl->controller->setDelegate(nullptr);
}

void AgeGenderQuery::show(const Completed& completed, const Cancelled& cancelled)
{
    // The new delegate is installed before the old one goes.
    auto delegate = std::make_unique<SAgeQueryDelegate>(completed, cancelled);
    if (m_impl->controller != nullptr)
    {
        m_impl->controller->setDelegate(delegate.get());
        m_impl->delegate = std::move(delegate);
        m_impl->controller->present(false);
    }
    else
    {
        m_impl->delegate = std::move(delegate);
    }
    lang::analytics::log("dob_gender_prompt", {});
}

void AgeGenderQuery::setTextColor(const Color& color)
{
    if (m_impl->controller != nullptr)
        m_impl->controller->setTextColor(toDialogColor(color));
}

void AgeGenderQuery::setButtonTextColor(const Color& color)
{
    if (m_impl->controller != nullptr)
        m_impl->controller->setButtonTextColor(toDialogColor(color));
}

void AgeGenderQuery::setHighlightColor(const Color& color)
{
    if (m_impl->controller != nullptr)
        m_impl->controller->setHighlightColor(toDialogColor(color));
}

void AgeGenderQuery::setRequiresGender(bool required)
{
    if (m_impl->controller != nullptr)
        m_impl->controller->setRequiresGender(required);
}

}
