// Late-bound calls by member name that raise the COM error when they fail, as the compiler's
// COM support does for the wrappers of a type library: the HRESULT, the dispatch interface's id
// and the description the object gave in its exception record.
#pragma once

#include "host/com/dispatch.h"
#include "host/com/variant.h"

#include <initializer_list>
#include <string_view>

namespace host::com {

// Reads the property (or calls the method) of that name with the arguments in call order.
Variant dispatchPropertyGet(IDispatch *object, std::u16string_view member,
                            std::initializer_list<Variant> arguments = {});

} // namespace host::com
