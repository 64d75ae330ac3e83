/*
 * Maps native type names to the proxies that stand for them, filled once in the constructor and
 * only read afterwards. The table keeps a reference to the declaration, which must outlive it.
 */
#include "tools/BindingGenerator/ProxyTable.h"

#include "tools/BindingGenerator/DeclarationParser.h"

namespace bindgen {

ProxyTable::ProxyTable(const Declaration& declaration) : m_Declaration(declaration) {
    for (const BoundClass& bound : declaration.classes)
        if (!bound.proxy.empty()) m_Proxies[bound.native] = {bound.native, bound.binding, declaration.stem};
    for (const ScriptEnum& scriptEnum : declaration.enums)
        m_Proxies[scriptEnum.native] = {scriptEnum.native, scriptEnum.binding, declaration.stem};
    // Entered last, so a 'uses' line replaces an entry of the same native type made above.
    for (const ProxyUse& use : declaration.uses) m_Proxies[use.cppType] = use;
}

// The returned reference points into the table and lasts as long as it does.
const ProxyUse& ProxyTable::Find(const std::string& cppType, int line, const std::string& member) const {
    auto found = m_Proxies.find(cppType);
    if (found == m_Proxies.end())
        throw DeclarationError(m_Declaration.path, line,
                               "expected a 'uses " + cppType + " <binding>' line: the proxy member " + member +
                                   " takes or gives it (or mark the member 'noproxy')");
    return found->second;
}

std::set<std::string> ProxyTable::OtherStems() const {
    // The set merges repeated stems and sorts them, so generated includes keep a stable order.
    std::set<std::string> stems;
    for (const auto& [type, use] : m_Proxies)
        if (use.stem != m_Declaration.stem) stems.insert(use.stem);
    return stems;
}

}  // namespace bindgen
