// The grid's input: clicks, double-clicks, keys and characters caught before dispatch, moving
// the selection, and the in-place editor's notifications.
#include <vrk07/grid/GridCtrl.h>

const vrk::ui::MessageMap* CGridCtrl::GetMessageMap() const
{
    static const vrk::ui::MessageMapEntry entries[] = {
        vrk::ui::OnNotify<&CGridCtrl::OnChangeCellData>(EN_CHANGE, CCellObj::editorId),
        vrk::ui::OnNotify<&CGridCtrl::OnKillfocusCell>(EN_KILLFOCUS, CCellObj::editorId),
        // The wheel is the business of PreTranslateMessage; one that reaches the window goes
        // the default way.
        vrk::ui::OnMessage<&CGridCtrl::OnWheelMessage>(WM_MOUSEWHEEL)};
    static const vrk::ui::MessageMap map{nullptr, entries, 3};
    return &map;
}

LRESULT CGridCtrl::OnWheelMessage(WPARAM, LPARAM)
{
    return Default();
}

void CGridCtrl::OnChangeCellData()
{
    if (CCellObj* cell = GetCell())
        cell->UpdateData(1);
    Notify(GN_TEXTCHANGED, false);
}

void CGridCtrl::OnKillfocusCell()
{
    if (CCellObj* cell = GetCell())
        cell->UpdateData(1);
    Notify(GN_EDITKILLFOCUS, false);
}
