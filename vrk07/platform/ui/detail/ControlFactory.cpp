/*
 * Turns a window class name into a new control object that the caller owns. The name is
 * upper-cased once and compared with a fixed list of classes; a name outside the list gives null.
 */
#include <vrk07/platform/ui/detail/ControlFactory.h>

#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/ScrollBar.h>
#include <vrk07/platform/ui/SpinButtonCtrl.h>
#include <vrk07/platform/ui/Static.h>
#include <vrk07/platform/ui/TabCtrl.h>

#include <cctype>
#include <string>

namespace vrk::ui::detail {

std::unique_ptr<CWnd> NewControlObject(const char* lpszClass)
{
    // std::string must not be built from a null pointer.
    std::string u = lpszClass ? lpszClass : "";
    // toupper is defined only for unsigned char values and EOF, hence the cast for characters
    // above 0x7F.
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == "BUTTON")
        return std::make_unique<CButton>();
    if (u == "EDIT")
        return std::make_unique<CEdit>();
    if (u == "STATIC")
        return std::make_unique<CStatic>();
    if (u == "COMBOBOX")
        return std::make_unique<CComboBox>();
    if (u == "LISTBOX")
        return std::make_unique<CListBox>();
    if (u == "SCROLLBAR")
        return std::make_unique<CScrollBar>();
    if (u == "MSCTLS_UPDOWN32")
        return std::make_unique<CSpinButtonCtrl>();
    if (u == "SYSTABCONTROL32")
        return std::make_unique<CTabCtrl>();
    return nullptr;
}

} // namespace vrk::ui::detail
