// The parent frame of the live grid tests: keeps the grid's notifications in the order they
// arrive.
#pragma once

#include <vrk07/grid/GridCtrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace gridtest {

struct Host : CFrameWnd
{
    struct Note
    {
        UINT msg;
        int row;
        int col;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= GN_TEXTCHANGED && message <= GN_COLCHANGED)
            notes.push_back({message, static_cast<int>(wParam), static_cast<int>(lParam)});
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> m;
        for (const Note& n : notes)
            m.push_back(n.msg);
        return m;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Host::Note& n)
{
    return os << std::hex << n.msg << std::dec << "(" << n.row << "," << n.col << ")";
}

// A visible 420 x 340 frame holding a 400 x 300 grid with both scroll bars.
inline void MakeFrameAndGrid(CFrameWnd& host, std::unique_ptr<CGridCtrl>& grid)
{
    ASSERT_TRUE(
        host.Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 340)));
    grid = std::make_unique<CGridCtrl>();
    ASSERT_TRUE(grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                             CRect(0, 0, 400, 300), &host));
}

} // namespace gridtest
