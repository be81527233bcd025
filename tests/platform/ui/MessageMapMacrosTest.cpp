// The classic message-map spelling: a host class written the classic way compiles and gets its
// commands, notifications, messages and window messages; the base class's map comes after.
#include "UiTesting.h"

#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/MessageMapMacros.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

// Builds two window classes with the message-map macros, one derived from the other, and checks
// which handler a message reaches. The handlers append a line to the vector behind g_calls, so one
// comparison at the end proves both the choice and the order. That vector must be in place before
// the window is created, since creation already sends a size.
constexpr UINT IDC_GO = 10, ID_FIRST = 100, ID_LAST = 105, WM_PING = WM_APP + 7;
std::vector<std::string>* g_calls = nullptr;

// The number is assigned at run time, so it cannot be a constant like the ids above and has a map
// macro of its own.
UINT WM_REGISTERED = RegisterWindowMessage("vrk07-test-message");

class CBaseHost : public CWnd
{
protected:
    afx_msg void OnGoInBase() { g_calls->push_back("base go"); }
    afx_msg LRESULT OnPing(WPARAM w, LPARAM)
    {
        g_calls->push_back("base ping " + std::to_string(w));
        return 1;
    }
    afx_msg void OnBaseOnly() { g_calls->push_back("base only"); }
    DECLARE_MESSAGE_MAP()
};

// IDC_GO is in the derived map too, so "base go" must not show up in the log. ID_LAST + 1 is 106,
// just past the derived range of 100 to 105, so it falls through to this map.
BEGIN_MESSAGE_MAP(CBaseHost, CWnd)
ON_BN_CLICKED(IDC_GO, OnGoInBase)
ON_MESSAGE(WM_PING, OnPing)
ON_COMMAND(ID_LAST + 1, OnBaseOnly)
END_MESSAGE_MAP()

class CHost : public CBaseHost
{
public:
    //{{AFX_MSG(CHost)
    afx_msg void OnGo() { g_calls->push_back("go"); }
    afx_msg void OnRange(UINT nID) { g_calls->push_back("range " + std::to_string(nID)); }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM l)
    {
        g_calls->push_back("registered " + std::to_string(l));
        return 5;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        g_calls->push_back("timer " + std::to_string(nIDEvent));
    }
    afx_msg void OnLButtonDown(UINT, CPoint pt)
    {
        g_calls->push_back("down " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        g_calls->push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    //}}AFX_MSG
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHost, CBaseHost)
//{{AFX_MSG_MAP(CHost)
ON_BN_CLICKED(IDC_GO, OnGo)
ON_COMMAND_RANGE(ID_FIRST, ID_LAST, OnRange)
ON_REGISTERED_MESSAGE(WM_REGISTERED, OnRegistered)
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
//}}AFX_MSG_MAP
END_MESSAGE_MAP()

TEST_F(UiTest, ClassicMessageMapsDispatchAndChainToTheBase)
{
    std::vector<std::string> calls;
    g_calls = &calls;
    CHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr));
    CButton go;
    go.Create("Go", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &host, IDC_GO);
    input.Click(&go, CPoint(5, 5));                               // the derived map first
    host.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIRST + 2, 0), 0); // a range
    host.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAST + 1, 0), 0);  // only in the base map
    EXPECT_EQ(host.SendMessage(WM_PING, 3, 0), 1);                // the base's message
    EXPECT_EQ(host.SendMessage(WM_REGISTERED, 0, 42), 5);
    host.SetTimer(7, 50);
    // 60 ms covers the 50 ms period once but not twice, so exactly one "timer 7" is logged.
    input.Advance(60);
    input.Pump();
    host.KillTimer(7);
    // The button ends at y = 20, so (30, 40) hits the host itself.
    input.Click(&host, CPoint(30, 40));
    host.MoveWindow(0, 0, 120, 80);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"size 200x100", "go", "range 102", "base only",
                                        "base ping 3", "registered 42", "timer 7", "down 30,40",
                                        "size 120x80"})); // creation sizes first
    // Registered messages are numbered from 0xC000 up, clear of the WM_APP range that WM_PING
    // uses.
    EXPECT_GE(WM_REGISTERED, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("vrk07-test-message"), WM_REGISTERED);
    EXPECT_NE(RegisterWindowMessage("another"), WM_REGISTERED);
    go.DestroyWindow();
    host.DestroyWindow();
    // The vector is a local, so the pointer is cleared once the windows that log to it are gone.
    g_calls = nullptr;
}

} // namespace

namespace {

// A class that handles nothing itself still spells its (empty) map the classic way.
class CQuiet : public CWnd
{
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQuiet, CWnd)
END_MESSAGE_MAP()

TEST_F(UiTest, AnEmptyMessageMapChainsToTheBase)
{
    CQuiet q;
    const vrk::ui::MessageMap* map = static_cast<CWnd&>(q).GetMessageMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->nEntries, 0);
    // CWnd adds no map of its own to the chain, so it ends here.
    EXPECT_EQ(map->pBase, nullptr);
}

} // namespace
