/*
 * Builds the JSON text of scene objects for the panel tests: a script entry, switched off by
 * m_Enabled 0, goes behind the Transform in an object's component list, and optional parts are
 * left out when their argument is empty.
 */
#include "Game/Tests/MenuPanelTestSupport.h"

namespace panelstest
{
std::string Child(const std::string& name, const std::string& components, const std::string& children,
                  const std::string& id)
{
    return R"({"name": ")" + name + "\"" + (id.empty() ? "" : R"(, "id": ")" + id + "\"") + R"(, "components": [{"class": "Transform"})" +
           (components.empty() ? "" : "," + components) + "]" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

std::string Script(const std::string& scriptClass, const std::string& fields)
{
    return R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": ")" + scriptClass + R"(.script"}, "m_Enabled": 0)" +
           (fields.empty() ? "" : ", " + fields) + "}}";
}
}  // namespace panelstest
