// Dialog data exchange: CDataExchange and the DDX_ and DDV_ functions that a DoDataExchange
// calls to move values between controls and fields, in both directions (UpdateData).
//
// Saving (m_bSaveAndValidate TRUE) reads each control; a text that is no number of the
// field's type (or one out of the type's range, infinities and NaN included) shows the classic
// message, puts the focus on that control with its text selected, and fails the exchange with
// CUserException; the field keeps its old value. The DDV_ checks work the same way on the
// value the preceding DDX_ call read.
//
// Loading writes the fields into the controls: integers in decimal, double with 15 and float
// with 6 significant digits ("%.15g", "%.6g"), as classic.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

class CWnd;

class VRK07_API CDataExchange
{
public:
    BOOL m_bSaveAndValidate; // TRUE: controls to fields; FALSE: fields to controls
    CWnd* m_pDlgWnd;         // the dialog (or page) whose controls are exchanged

    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control with the identifier, remembered as the one a failure points at. A missing
    // control throws CNotSupportedException: the exchange names a control the dialog lacks.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus on the last prepared control (an edit gets its text selected) and throws
    // CUserException.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Connects a control object to the dialog's control (it subclasses the window once).
VRK07_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value); // also DWORD
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
VRK07_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

// The radio group that starts at nIDC (a button with WS_GROUP): the index of the checked
// button, -1 for none.
VRK07_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A check box: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
VRK07_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The selected index of a combo or list box (-1 for none).
VRK07_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
VRK07_API void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// The text of the selected item (saving) / the item whose text begins with the value (loading).
VRK07_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
VRK07_API void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
VRK07_API void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
VRK07_API void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);

VRK07_API void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
VRK07_API void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
VRK07_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
VRK07_API void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
VRK07_API void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
VRK07_API void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
VRK07_API void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
VRK07_API void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal,
                                double maxVal);
// Loading limits the edit to nChars characters; saving refuses a longer text.
VRK07_API void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);

// The messages shown for a field that does not validate.
namespace vrk::ui {
inline constexpr const char kParseInt[] = "Please enter an integer.";
inline constexpr const char kParseUInt[] = "Please enter a positive integer.";
inline constexpr const char kParseByte[] = "Please enter an integer between 0 and 255.";
inline constexpr const char kParseReal[] = "Please enter a number.";
inline constexpr const char kParseIntRange[] = "Please enter an integer between %1 and %2.";
inline constexpr const char kParseRealRange[] = "Please enter a number between %1 and %2.";
inline constexpr const char kParseStringSize[] = "Please enter no more than %1 characters.";
} // namespace vrk::ui
