// The status of a failed Word automation step: the code the caller names, Word's description.
#pragma once

#include "host/com/com_error.h"
#include "kivo/foundation/kivo_status.h"

[[nodiscard]] KivoStatus wordErrorStatus(int code, const host::com::ComError &error);
