#pragma once
// Which proxy class stands for a native type: the declaration's own proxied classes and
// enumerations, and its 'uses' lines.
#include <map>
#include <set>
#include <string>

#include "tools/BindingGenerator/Declaration.h"

namespace bindgen {

class ProxyTable {
public:
    explicit ProxyTable(const Declaration& declaration);

    // Throws DeclarationError (at the line, naming the member) when no proxy maps the type.
    const ProxyUse& Find(const std::string& cppType, int line, const std::string& member) const;

    const std::string& Path() const { return m_Declaration.path; }

    // The record files, other than the declaration's own, whose proxies it names.
    std::set<std::string> OtherStems() const;

private:
    const Declaration& m_Declaration;
    std::map<std::string, ProxyUse> m_Proxies;
};

}  // namespace bindgen
