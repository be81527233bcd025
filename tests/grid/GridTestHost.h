// The parent frame of the live grid tests: keeps the grid's notifications in the order they
// arrive.
#pragma once

#include <vrk07/grid/GridCtrl.h>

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

} // namespace gridtest
