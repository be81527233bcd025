#include <vrk07/platform/core/MessageBox.h>

#include <cstdio>
#include <utility>

namespace vrk::core {
namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

int DefaultMessageBoxAnswer(UINT nType)
{
    // A default button the box does not have falls back to the first.
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},           // MB_OK
        {IDOK, IDCANCEL, IDOK},       // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE}, // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},      // MB_YESNOCANCEL
        {IDYES, IDNO, IDYES},         // MB_YESNO
        {IDRETRY, IDCANCEL, IDRETRY}, // MB_RETRYCANCEL
    };
    const UINT nButtons = nType & MB_TYPEMASK;
    if (nButtons > MB_RETRYCANCEL)
        return IDOK;
    UINT nDefault = (nType & MB_DEFMASK) >> 8;
    if (nDefault > 2)
        nDefault = 0;
    return kButtons[nButtons][nDefault];
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

} // namespace vrk::core

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    const char* text = lpszText ? lpszText : "";
    // Copy the handler: it may replace itself while the box is up.
    const vrk::core::MessageBoxHandler handler = vrk::core::Handler();
    if (handler)
        return handler(text, nType);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    return vrk::core::DefaultMessageBoxAnswer(nType);
}
