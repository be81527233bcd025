// Pictures of the sheet for a chart of three series: both kinds of page and every picker
// dropped, written beside the build for a look, with the checks a look would make.
#include "SheetTesting.h"

#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/ui/ComboBox.h>

#include <string>

using namespace sheettest;

namespace {

int CountIn(const vrk::gdi::ImageSurface& img, COLORREF c)
{
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            n += img.GetPixel(x, y) == c;
    return n;
}

} // namespace

using SheetPictures = SheetFixture;

TEST_F(SheetPictures, PagesAndDroppedPickers)
{
    // Markers on for the first series, so its page shows them as the chart draws them.
    CCustomDataSerialDrawing& p = chart.GetDataSerialAt(0)->m_Pattern;
    p.m_bMarker = 1;
    p.m_nMarkerStyle = 5;
    p.m_crMarkerColor = CChart::Colors[6];
    p.m_MarkerPen.lopnColor = CChart::Colors[1];
    p.m_LinePen.lopnWidth.x = 150;
    chart.m_nYAxisLoc = 3;
    CCustomPropertySh* sheet = nullptr;
    int shots = 0;
    auto shoot = [&](const std::string& name) {
        EXPECT_TRUE(screen.SavePng(sheet, ShotPath(name))) << name;
        ++shots;
    };
    screen.Script([&] {
        sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        shoot("sheet_x_axis");
        sheet->SetActivePage(1);
    });
    screen.Script([&] {
        EXPECT_TRUE(Ctrl(sheet, 1273)->IsWindowEnabled()); // "Other": the crossing shown
        // The template's unused OK and Cancel leave no specks on the page.
        CRect client;
        sheet->GetActivePage()->GetClientRect(&client);
        for (int nID : {IDOK, IDCANCEL}) {
            CRect r;
            Ctrl(sheet, nID)->GetWindowRect(&r);
            sheet->GetActivePage()->ScreenToClient(&r);
            EXPECT_FALSE(CRect().IntersectRect(&r, &client)) << nID;
        }
        shoot("sheet_y_axis");
        sheet->SetActivePage(2);
    });
    screen.Script([&] { shoot("sheet_series_flow"); });
    const struct
    {
        int id;
        const char* name;
    } pickers[] = {{2001, "style"},  {2002, "color"},       {2003, "weight"},
                   {2005, "marker"}, {2006, "marker_fore"}, {2007, "marker_back"}};
    for (const auto& k : pickers) {
        screen.Script([&, k] {
            CComboBox* box = static_cast<CComboBox*>(Ctrl(sheet, k.id));
            box->SetFocus();
            box->ShowDropDown(TRUE);
        });
        screen.Script([&, k] {
            CComboBox* box = static_cast<CComboBox*>(Ctrl(sheet, k.id));
            EXPECT_TRUE(box->GetDroppedState()) << k.name;
            auto img = screen.Capture(sheet);
            ASSERT_TRUE(img);
            if (k.id == 2002) {             // the swatches
                for (int i = 0; i < 2; ++i) // the list shows the first ones
                    EXPECT_GT(CountIn(*img, CChart::Colors[i]), 100) << i;
            }
            shoot(std::string("picker_") + k.name);
            box->ShowDropDown(FALSE);
        });
    }
    // Every item of every picker of the page, one row each, as the lists draw them.
    screen.Script([&] {
        const int ids[] = {2001, 2002, 2003, 2005, 2006, 2007};
        CDC strip;
        ASSERT_TRUE(strip.CreateImageDC(6 * 110, 9 * 22));
        strip.FillSolidRect(CRect(0, 0, 6 * 110, 9 * 22), GetSysColor(COLOR_BTNFACE));
        for (int c = 0; c < 6; ++c) {
            CComboBox* box = static_cast<CComboBox*>(Ctrl(sheet, ids[c]));
            for (int i = 0; i < box->GetCount(); ++i) {
                const CRect rc(c * 110 + 4, i * 22 + 1, c * 110 + 104, i * 22 + 21);
                strip.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
                strip.SetBkColor(GetSysColor(COLOR_WINDOW));
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_COMBOBOX;
                dis.CtlID = static_cast<UINT>(ids[c]);
                dis.itemID = static_cast<UINT>(i);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = i == box->GetCurSel() ? ODS_SELECTED : 0;
                dis.hwndItem = box->m_hWnd;
                dis.hDC = strip.GetSafeHdc();
                dis.rcItem = rc;
                dis.itemData = box->GetItemData(i);
                box->DrawItem(&dis);
            }
        }
        EXPECT_TRUE(strip.SaveImage(ShotPath("picker_items").c_str()));
        screen.KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(chart.EditProperties(), 0);
    EXPECT_EQ(shots, 9);
}
