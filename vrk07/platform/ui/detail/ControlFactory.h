// Objects for the controls a dialog template names by window class.
#pragma once

#include <memory>

class CWnd;

namespace vrk::ui::detail {

// A new object of the control class (case does not matter), or null for an unknown class.
std::unique_ptr<CWnd> NewControlObject(const char* lpszClass);

} // namespace vrk::ui::detail
