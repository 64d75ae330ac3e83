#include "Platform/Managed/Collections/Enumerable.h"

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(managed::LazyEnumerable, ::managed::kCorlibImageName, "", "<LazyEnumerable>")
{
    builder.Sealed().Implements<managed::IEnumerable>();
    MANAGED_NATIVE_FIELD(m_Body);
    MANAGED_METHOD(GetEnumerator);
}

namespace managed {

// A member coroutine, so that the enumerable (and the body's closure with its captures) lives
// as long as the walk does.
IEnumerator LazyEnumerable::GetEnumerator() {
    if (!m_Body) Throw<InvalidOperationException>("The enumerable has no body.");
    IEnumerator inner = m_Body();
    while (inner->MoveNext()) co_yield inner->get_Current();
}

Ref<IEnumerable> MakeEnumerable(std::function<IEnumerator()> body) { return New<LazyEnumerable>(std::move(body)); }

}  // namespace managed
