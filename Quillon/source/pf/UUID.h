#pragma once
// Makes random UUIDs as 36-character upper-case text with hyphens.

#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

class UUID : public lang::Object
{
public:
    class Impl;

    UUID();
    ~UUID() override;

    // A new identifier on every call.
    std::string generateUUID();

private:
    lang::Ptr<Impl> m_impl;
};

}
