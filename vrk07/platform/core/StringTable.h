// The string table: texts by number, registered at start-up, read with CString::LoadString
// (dialog captions, sheet captions and prompts given as string resource identifiers).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

namespace vrk::core {

// Registers (or replaces) the text of nID; a null text removes it.
VRK07_API void RegisterString(UINT nID, const char* lpszText);
// The text of nID, or null.
VRK07_API const char* FindString(UINT nID);

} // namespace vrk::core
