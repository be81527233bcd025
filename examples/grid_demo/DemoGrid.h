// The grid demo's windows: a host frame with a 30 x 8 grid of engineering data (two header
// rows, a row-number column, coloured rows, number cells with formats, a right-aligned column).
// The host builds a block selection on top of the grid: a click sets the anchor, a Shift+click
// or Shift+Up/Down extends the host's range from it and colours the block.
#pragma once

#include <vrk07/grid/GridCtrl.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/ClassicLook.h>
#include <vrk07/platform/ui/FrameWnd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace demo {

constexpr int kRows = 30;
constexpr int kCols = 8;
constexpr COLORREF kBand = RGB(0xEE, 0xF3, 0xFA);   // every other data row
constexpr COLORREF kBlock = RGB(0xC6, 0xDB, 0xF5);  // the host's block selection
constexpr COLORREF kHeader = RGB(0xE4, 0xE4, 0xE4); // header rows and row numbers

// The grid with the finishing touches a spreadsheet user expects: headers drawn raised and a
// frame around the current cell, painted over the grid's own picture.
class DemoGrid : public CGridCtrl
{
public:
    bool m_bExtend = false; // the last selecting input had Shift held

    bool m_bEcho = false; // live runs: tell the driver what happened, line by line

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            m_bExtend = ::GetKeyState(VK_SHIFT) < 0;
        else if (pMsg->message == WM_LBUTTONDOWN)
            m_bExtend = (pMsg->wParam & MK_SHIFT) != 0;
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q' && ::GetKeyState(VK_CONTROL) < 0) {
            GetParent()->PostMessage(WM_CLOSE);
            return TRUE;
        }
        CCellObj* cell = GetCell();
        const bool bWasOpen = cell && cell->IsOpen();
        const BOOL bDone = CGridCtrl::PreTranslateMessage(pMsg);
        if (m_bEcho && bWasOpen && !cell->IsOpen()) {
            std::printf("closed %d,%d text=%s\n", cell->m_nRow + 1, cell->m_nCol + 1,
                        static_cast<const char*>(cell->m_strText));
            std::fflush(stdout);
        }
        return bDone;
    }

    void OnPaint() override
    {
        CGridCtrl::OnPaint();
        CClientDC dc(this);
        CRect client;
        GetClientRect(&client);
        auto raise = [&](CCellObj* cell) {
            CRect rc = cell->m_rcCell;
            DocToClient(rc);
            // Inside the grid line the cell border draws.
            rc.DeflateRect(1, 1, 1, 1);
            vrk::ui::ClassicLook::ThinFrame(dc, rc, true);
        };
        // The row numbers below the header rows, then the header rows, as the grid stacks them.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(0, m_rcFixedRows.bottom, client.right, client.bottom);
        for (int r = m_nFixedRows; r < m_nRows; ++r)
            for (int c = 0; c < m_nFixedCols; ++c)
                if (CCellObj* cell = GetCell(r, c); cell && Visible(cell, client))
                    raise(cell);
        dc.RestoreDC(saved);
        for (int r = 0; r < m_nFixedRows; ++r)
            for (int c = 0; c < m_nCols; ++c)
                if (CCellObj* cell = GetCell(r, c); cell && Visible(cell, client))
                    raise(cell);
        CCellObj* cur = GetCell();
        if (cur && cur->m_bSelected && !IsInFixedRow(cur)) {
            CRect rc = cur->m_rcCell;
            DocToClient(rc);
            CRect band(m_rcFixedCols.right, m_rcFixedRows.bottom, client.right, client.bottom);
            CRect shown;
            if (shown.IntersectRect(&rc, &band)) {
                dc.IntersectClipRect(&band);
                // Dark outside, light inside: it shows on the highlight and on white alike.
                CBrush dark, light;
                dark.CreateSolidBrush(RGB(0x00, 0x00, 0x00));
                light.CreateSolidBrush(RGB(0xFF, 0xC8, 0x00));
                dc.FrameRect(&rc, &dark);
                rc.DeflateRect(1, 1);
                dc.FrameRect(&rc, &light);
                rc.DeflateRect(1, 1);
                dc.FrameRect(&rc, &light);
            }
        }
    }

private:
    bool Visible(CCellObj* cell, const CRect& client)
    {
        CRect rc = cell->m_rcCell;
        DocToClient(rc);
        CRect x;
        return x.IntersectRect(&rc, &client) != 0;
    }
};

class DemoFrame : public CFrameWnd
{
public:
    DemoGrid m_grid;
    std::vector<std::string> m_log; // the grid's notifications, as they came
    int m_anchorRow = 0;            // 1-based; 0: no anchor
    int m_anchorCol = 0;

    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        CRect client;
        GetClientRect(&client);
        if (!m_grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, client,
                           this))
            return -1;
        Fill();
        return 0;
    }
    void OnSize(UINT nType, int cx, int cy) override
    {
        CFrameWnd::OnSize(nType, cx, cy);
        if (m_grid.m_hWnd)
            m_grid.MoveWindow(0, 0, cx, cy);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const char* names[] = {"TEXTCHANGED", "EDITKILLFOCUS", "?",         "SELECTED",
                                      "ROWCHANGED",  "CELLOPENED",    "COLCHANGED"};
        if (message >= GN_TEXTCHANGED && message <= GN_COLCHANGED) {
            char line[64];
            std::snprintf(line, sizeof line, "%s %d,%d", names[message - GN_TEXTCHANGED],
                          static_cast<int>(wParam), static_cast<int>(lParam));
            m_log.push_back(line);
            if (m_grid.m_bEcho) {
                std::printf("%s\n", line);
                std::fflush(stdout);
            }
            if (message == GN_SELECTED)
                OnSelected(static_cast<int>(wParam), static_cast<int>(lParam));
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

    // The host's block selection: Shift extends the range from the anchor.
    void OnSelected(int row, int col)
    {
        ClearBlock();
        if (m_grid.m_bExtend && m_anchorRow) {
            m_grid.SelectRange(m_anchorRow, m_anchorCol, row, col);
            m_grid.SetBkColor(kBlock);
        } else {
            m_anchorRow = row;
            m_anchorCol = col;
            m_grid.SelectRange(0, 0, 0, 0);
        }
    }
    void ClearBlock()
    {
        CGridCtrl::CRange& range = m_grid.GetRange();
        if (!range.IsValid())
            return;
        const CRect block = range.m_rcRange;
        for (int r = block.top; r <= block.bottom; ++r)
            for (int c = block.left; c <= block.right; ++c)
                if (CCellObj* cell = m_grid.GetCell(r - 1, c - 1))
                    Recolour(cell);
        range.Update();
    }
    void Recolour(CCellObj* cell)
    {
        if (cell->m_nCol == 0 || cell->m_nRow < 2)
            return;
        cell->SetFillColor(cell->m_nRow % 2 ? kBand : RGB(0xFF, 0xFF, 0xFF));
        cell->SetFill(1);
    }

private:
    void Fill()
    {
        CGridCtrl& g = m_grid;
        g.SetCols(kCols);
        const DWORD widths[kCols] = {44, 96, 86, 86, 86, 96, 78, 120};
        for (int c = 1; c <= kCols; ++c)
            g.SetColWidth(c, widths[c - 1]);
        g.SetRows(kRows);
        g.UpdateCells(0);
        // Right-aligned numbers, a centred status column.
        for (int c = 3; c <= 7; ++c)
            g.SetColStyle(c, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        g.SetColStyle(8, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        g.SetColStyle(1, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        g.SetFixedRows(2, 0);
        g.SetFixedCols(1, 0);
        // Row numbers in the header colour rather than the grid's yellow.
        g.SetColBkColor(1, kHeader);
        for (int r = 1; r <= 2; ++r)
            g.SetRowBkColor(r, kHeader);
        const char* head1[kCols] = {"",       "Member",      "Length", "Force",
                                    "Stress", "Utilisation", "Count",  "Status"};
        const char* head2[kCols] = {"#", "", "m", "kN", "MPa", "%", "", ""};
        for (int c = 1; c <= kCols; ++c) {
            g.SetText(1, c, head1[c - 1]);
            g.SetText(2, c, head2[c - 1]);
        }
        g.SetCellStyle(1, 2, 2, kCols, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        for (int r = 3; r <= kRows; ++r) {
            const int i = r - 2;
            char name[32];
            std::snprintf(name, sizeof name, "%d", i);
            g.SetText(r, 1, name);
            // Texts keep a space from the cell border.
            std::snprintf(name, sizeof name, " %s-%02d", i % 3 ? "Beam" : "Column", i);
            g.SetText(r, 2, name);
            g.SetCol(3);
            g.SetRow(r);
            g.SetText(1.5 + 0.25 * i, "%.2f ", 0);
            g.SetCol(4);
            g.SetText(12.0 * i - 37.5, "%.1f ", 0);
            g.SetCol(5);
            g.SetText(235.0 / (1 + i % 7), "%.3g ", 0);
            g.SetCol(6);
            const double u = 18.0 + (i * 37 % 80);
            g.SetText(u, "%.1f%% ", 0);
            g.SetCol(7);
            g.SetText(2 + i % 5);
            g.GetCell()->m_strNumberFormat = "%d "; // the format typed arithmetic prints with
            g.GetCell()->m_strText += " ";
            g.SetText(r, 8, u > 85 ? "check" : "ok");
        }
        for (int r = 3; r <= kRows; ++r)
            for (int c = 2; c <= kCols; ++c)
                Recolour(g.GetCell(r - 1, c - 1));
        // The header texts are the grid's own: it does not highlight or edit them.
        g.SetRow(3);
        g.SetCol(2);
    }
};

} // namespace demo
