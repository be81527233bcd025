/*
 * Builds the dialog templates of two property pages in code and registers them, together with the
 * runtime classes of the library, so that both can be looked up while the program runs. Item and
 * Frame fill in the template records, and the two template functions list the controls of each
 * page. RegisterLibraryResources may be called repeatedly; the C function at the end forwards to
 * it. The order of the items in a list matters, because radio groups and the spin button's partner
 * follow from it.
 */
#include <vrk07/resources/LibraryResources.h>

#include <vrk07/editors/ChartScalePG.h>
#include <vrk07/editors/CustomPropertySh.h>
#include <vrk07/editors/SerialPatternPg.h>
#include <vrk07/grid/CellObj.h>
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/ui/ControlTypes.h>

namespace {

using vrk::ui::DialogItemTemplate;
using vrk::ui::DialogTemplate;

// Shared by the labels and group boxes, so this id cannot single out one control.
constexpr UINT kStatic = static_cast<UINT>(IDC_STATIC);
constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
// WS_GROUP opens a radio group and the buttons with kRadio after it continue the group, up to the
// next control with WS_GROUP. Checking one automatic radio button clears the others of its group.
constexpr DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
// Owner-drawn: the list's owner paints the items. The style and weight lists add CBS_HASSTRINGS
// and keep their texts; the colour lists do not, and for such a list Windows asks the owner to
// compare items when sorting.
constexpr DWORD kPicker =
    CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT | WS_VSCROLL | WS_TABSTOP;

// cx and cy are a width and a height, not a right and bottom edge: x 7 with cx 161 ends at 168.
// The style is stored as given, with no bits added.
DialogItemTemplate Item(UINT id, const char* cls, const char* text, DWORD style, short x, short y,
                        short cx, short cy)
{
    DialogItemTemplate it;
    it.nID = id;
    it.strClass = cls;
    it.strText = text;
    it.dwStyle = style;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    return it;
}

// Holds what the two pages have in common, the window style and the font; the caller supplies
// caption, size and items.
DialogTemplate Frame(const char* caption, short cx, short cy)
{
    DialogTemplate t;
    t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = cx;
    t.cy = cy;
    t.strCaption = caption;
    t.wPointSize = 8;
    t.strFaceName = "MS Sans Serif";
    return t;
}

} // namespace

namespace vrk::resources {

DialogTemplate AxisScaleTemplate()
{
    DialogTemplate t = Frame("Axis Foramt", 233, 161);
    // Each of the four value rows has an edit field and its own pair of radio buttons, such as
    // 1263 and 1264 for the minimum. The Location buttons 1271, 1272, 1216 and 1217 form one
    // group, though their ids are not consecutive, because 1271 alone among them has WS_GROUP.
    // Putting a control with WS_GROUP between them would split the choice in two.
    t.items = {
        Item(1262, "Static", "Axis Scale", SS_LEFT, 7, 7, 77, 10),
        Item(kStatic, "Static", "Custom", SS_LEFT, 74, 24, 44, 10),
        Item(kStatic, "Static", "Automatic", SS_LEFT, 121, 24, 44, 10),
        Item(kStatic, "Static", "Default", SS_LEFT, 174, 24, 44, 10),
        Item(kStatic, "Static", "Minimum:", SS_LEFT, 7, 39, 31, 9),
        Item(1207, "Edit", "", kEdit, 72, 38, 34, 12),
        Item(1263, "Button", "Auto", kRadioFirst, 118, 38, 42, 12),
        Item(1264, "Button", "Default", kRadio, 172, 38, 42, 12),
        Item(kStatic, "Static", "Maximum:", SS_LEFT, 7, 53, 31, 9),
        Item(1208, "Edit", "", kEdit, 72, 52, 34, 12),
        Item(1265, "Button", "Auto", kRadioFirst, 118, 52, 42, 12),
        Item(1266, "Button", "Default", kRadio, 172, 52, 42, 12),
        Item(kStatic, "Static", "No. of major grids:", SS_LEFT, 8, 74, 55, 9),
        Item(1209, "Edit", "", kEdit, 72, 72, 34, 12),
        Item(1267, "Button", "Auto", kRadioFirst, 118, 73, 42, 12),
        Item(1268, "Button", "Default", kRadio, 172, 73, 42, 12),
        Item(kStatic, "Static", "No. of minor grids:", SS_LEFT, 7, 87, 59, 9),
        Item(1210, "Edit", "", kEdit, 72, 86, 34, 12),
        Item(1269, "Button", "Auto", kRadioFirst, 118, 87, 42, 12),
        Item(1270, "Button", "Default", kRadio, 172, 87, 42, 12),
        Item(kStatic, "Button", "Location", BS_GROUPBOX, 7, 103, 161, 51),
        Item(1271, "Button", "Left", kRadioFirst, 18, 117, 37, 11),
        Item(1272, "Button", "Right", kRadio, 63, 117, 37, 11),
        Item(1216, "Button", "Crosses at 0.0", kRadio, 105, 117, 52, 11),
        Item(1217, "Button", "Other", kRadio, 18, 131, 36, 11),
        Item(kStatic, "Static", "Crosses at:", SS_LEFT, 55, 132, 40, 11),
        Item(1273, "Edit", "", kEdit, 98, 130, 41, 14),
        // Kept from the dialog the page was drawn as, outside the page: a page does not use them.
        // Beyond the width of the wider series page too, as the sheet sizes every page to it.
        Item(IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_GROUP, 270, 141, 4, 4),
        Item(IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON, 276, 141, 4, 4),
    };
    return t;
}

DialogTemplate SerialPatternTemplate()
{
    DialogTemplate t = Frame("Serial Patterns", 263, 174);
    // The spin button 2009 must stay directly after the edit field 2004: UDS_AUTOBUDDY takes the
    // control before it as its partner, and UDS_SETBUDDYINT writes the number there. The radio
    // buttons form two groups, 2011 with 2012 for the line and 2013 with 2014 for the marker, so
    // the two choices do not disturb each other.
    t.items = {
        Item(kStatic, "Button", "Line", BS_GROUPBOX, 7, 16, 119, 139),
        Item(2011, "Button", "None", kRadioFirst, 12, 27, 40, 9),
        Item(2012, "Button", "Custom", kRadio, 12, 40, 40, 9),
        Item(kStatic, "Static", "Style:", SS_LEFT, 22, 56, 31, 11),
        Item(2001, "ComboBox", "", kPicker | CBS_HASSTRINGS, 57, 54, 57, 53),
        Item(kStatic, "Static", "Color:", SS_LEFT, 22, 75, 32, 11),
        Item(2002, "ComboBox", "", kPicker, 57, 73, 57, 49),
        Item(kStatic, "Static", "Weight:", SS_LEFT, 22, 93, 30, 11),
        Item(2003, "ComboBox", "", kPicker | CBS_HASSTRINGS, 57, 92, 57, 55),
        Item(2000, "Button", "Smoothed line", BS_AUTOCHECKBOX | WS_TABSTOP, 13, 114, 58, 12),
        Item(kStatic, "Button", "Marker", BS_GROUPBOX, 131, 16, 119, 139),
        Item(2013, "Button", "None", kRadioFirst, 136, 28, 40, 9),
        Item(2014, "Button", "Custom", kRadio, 136, 41, 40, 9),
        Item(kStatic, "Static", "Style:", SS_LEFT, 146, 56, 33, 11),
        Item(2005, "ComboBox", "", kPicker | CBS_HASSTRINGS, 190, 54, 57, 54),
        Item(kStatic, "Static", "Foreground:", SS_LEFT, 146, 75, 42, 11),
        Item(2006, "ComboBox", "", kPicker, 190, 73, 57, 61),
        Item(kStatic, "Static", "Background:", SS_LEFT, 146, 93, 44, 11),
        Item(2007, "ComboBox", "", kPicker, 190, 92, 57, 53),
        Item(2010, "Button", "Transparent", BS_AUTOCHECKBOX | WS_TABSTOP, 137, 110, 55, 11),
        Item(kStatic, "Static", "Size:", SS_LEFT, 138, 127, 26, 12),
        Item(2004, "Edit", "", kEdit, 165, 125, 29, 14),
        Item(2009, "msctls_updown32", "Spin1",
             UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 188, 125, 12, 13),
        Item(kStatic, "Static", "pts.", SS_LEFT, 205, 126, 14, 11),
        // Kept from the dialog the page was drawn as, outside the page: a page does not use them.
        Item(IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_GROUP, 270, 160, 20, 6),
        Item(IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON, 293, 160, 20, 6),
    };
    return t;
}

// RUNTIME_CLASS refers to the static record of each class, so a program that links this function
// links those classes too.
void RegisterLibraryResources()
{
    // An entry already present under this id is left alone, so a template that a program
    // registered earlier takes precedence, and a repeated call does not build the template again.
    if (vrk::ui::FindDialogTemplate(kSerialPatternTemplate) == nullptr)
        vrk::ui::RegisterDialogTemplate(kSerialPatternTemplate, SerialPatternTemplate());
    if (vrk::ui::FindDialogTemplate(kAxisScaleTemplate) == nullptr)
        vrk::ui::RegisterDialogTemplate(kAxisScaleTemplate, AxisScaleTemplate());
    // The registry keeps one entry per record, so registering again changes nothing.
    for (CRuntimeClass* pClass :
         {RUNTIME_CLASS(CDoubleArray), RUNTIME_CLASS(CCellObj), RUNTIME_CLASS(CGridCtrl),
          RUNTIME_CLASS(CChartScalePG), RUNTIME_CLASS(CCustomPropertySh),
          RUNTIME_CLASS(CSerialPatternPg)})
        vrk::core::RegisterClass(pClass);
}

void UnregisterLibraryResources()
{
    // Takes out the templates under these two ids, whoever registered them; the runtime classes
    // stay registered. A later RegisterLibraryResources puts the templates back.
    vrk::ui::UnregisterDialogTemplate(kSerialPatternTemplate);
    vrk::ui::UnregisterDialogTemplate(kAxisScaleTemplate);
}

} // namespace vrk::resources

// What the pages call through their weak reference (see editors/detail/Resources.h).
extern "C" void vrk07_RegisterLibraryResources()
{
    // C linkage keeps the symbol free of C++ name mangling, so the function's name must stay the
    // same as in the reference to it.
    vrk::resources::RegisterLibraryResources();
}
