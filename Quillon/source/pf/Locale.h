#pragma once
// The user's preferred languages as the services' locale codes, in the
// platform's order: "pt" becomes "pt_BR", another two-letter code C becomes
// c_C ("en" en_EN, "DE" de_DE); longer codes have "-" turned into "_", with
// zh-Hans as zh_CN and zh-Hant as zh_TW (pt-PT pt_PT, zh-HK zh_HK). The
// platform's list is the "AppleLanguages" user default, else the locale of the
// environment. Any thread.

#include <string>
#include <vector>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

class Locale : public lang::Object
{
public:
    class LocaleImpl;

    Locale();
    ~Locale() override;

    std::vector<std::string> getPreferedLanguages();

    // One platform language code as a service locale code.
    static std::string toLocaleCode(const std::string& language);

private:
    lang::Ptr<LocaleImpl> m_impl;
};

}
