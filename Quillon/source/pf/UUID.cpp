#include "Quillon/source/pf/UUID.h"

#include <uuid/uuid.h>

namespace pf {

class UUID::Impl : public lang::Object
{
public:
    std::string generateUUID()
    {
        uuid_t value;
        uuid_generate_random(value);
        char text[37];
        uuid_unparse_upper(value, text);
        return std::string(text, 36);
    }
};

UUID::UUID() : m_impl(new Impl()) {}
UUID::~UUID() = default;

std::string UUID::generateUUID()
{
    return m_impl->generateUUID();
}

}
