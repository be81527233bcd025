// tutorial_grid: a borehole log in a spreadsheet-like grid window (CGridCtrl): a header row,
// numbers right-aligned, and in-place editing (click a cell and type; Enter keeps the text).
//
//     tutorial_grid [output-folder]
//
// With a display it runs until the window is closed. Headless it types a blow count into a
// cell, writes tutorial_grid.png and exits 1 when the grid did not take the value.
#include <vrk07/vrk07.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kRows = 16; // the header row and fifteen readings

class LogFrame : public CFrameWnd
{
public:
    CGridCtrl m_grid;

    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        CRect rc;
        GetClientRect(&rc);
        if (!m_grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rc, this))
            return -1;
        Fill();
        return 0;
    }

    void OnSize(UINT type, int cx, int cy) override
    {
        CFrameWnd::OnSize(type, cx, cy);
        if (m_grid.m_hWnd)
            m_grid.MoveWindow(0, 0, cx, cy);
    }

private:
    void Fill()
    {
        CGridCtrl& g = m_grid;
        g.SetCols(3);
        g.SetColWidth(1, 90);
        g.SetColWidth(2, 110);
        g.SetColWidth(3, 160);
        g.SetRows(kRows);
        g.UpdateCells(0);     // make the cells for that size
        g.SetFixedRows(1, 0); // a header row that stays in view and is not edited
        g.SetText(1, 1, "Depth m");
        g.SetText(1, 2, "Blow count N");
        g.SetText(1, 3, "Soil");
        g.SetColStyle(1, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        g.SetColStyle(2, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        g.SetCellStyle(1, 1, 1, 3, DT_SINGLELINE | DT_VCENTER | DT_CENTER); // the header
        const char* soils[] = {" Fill", " Soft clay", " Silty sand", " Dense sand"};
        for (int r = 2; r <= kRows; ++r) {
            // Host rows and columns count from 1. SetText(double, format, 0) formats a number
            // into the current cell.
            g.SetRow(r);
            g.SetCol(1);
            g.SetText(1.5 * (r - 1), "%.1f ", 0);
            g.SetCol(2);
            g.SetText(4 + (r * 7) % 23, "%.0f ", 0);
            g.SetText(r, 3, soils[(r - 2) * 4 / (kRows - 1)]);
        }
        g.SetRow(2);
        g.SetCol(2);
    }
};

CPoint CellCentre(CGridCtrl& g, int row, int col)
{
    CRect rc = g.GetCell(row - 1, col - 1)->m_rcCell; // cells count from 0
    g.DocToClient(rc);
    return rc.CenterPoint();
}

int Headless(const std::string& dir)
{
    vrk::display::HeadlessScreen screen;
    LogFrame frame;
    if (!frame.Create(nullptr, "Borehole BH-07", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(0, 0, 420, 360)))
        return 1;
    AfxSetMainWnd(&frame);
    screen.Pump();
    CGridCtrl& g = frame.m_grid;

    // The user clicks the blow count at 6 m and types a new reading: the first key opens the
    // cell's editor, Enter closes it and keeps the text.
    screen.Click(&g, CellCentre(g, 5, 2));
    screen.TypeText("1");
    screen.TypeText("7");
    screen.KeyPress(VK_RETURN);
    const std::string text = static_cast<LPCTSTR>(g.GetText(5, 2, 0));
    const double value = g.GetDouble(5, 2, 0);

    const std::string png = dir + "/tutorial_grid.png";
    const bool saved = screen.SavePng(&frame, png);
    std::printf("%s\ncell 5,2: text=\"%s\" value=%g\n", png.c_str(), text.c_str(), value);
    frame.DestroyWindow();
    if (!saved || value != 17.0) {
        std::fprintf(stderr, "tutorial_grid: the edited cell holds \"%s\", not 17\n", text.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    if (vrk::display::Screen::DefaultKind() == vrk::display::Screen::Kind::Headless)
        return Headless(dir);
    LogFrame frame;
    if (!frame.Create(nullptr, "Borehole BH-07", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(40, 40, 460, 400)))
        return 1;
    AfxSetMainWnd(&frame);
    return vrk::display::RunMessageLoop();
}
