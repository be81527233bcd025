// Drawing report tables of growing row counts onto a recording and onto an
// image, and writing a multi-page PDF report: the time per row should stay
// flat as the rows grow (items_per_second counts rows).
//
// Measured on the 16-core build machine under heavy load (Release, CPU time):
//   recording   250 / 1,000 / 4,000 rows:   1.9 / 6.9 / 40 ms   (7-10 us a row)
//   image       250 / 500 / 1,000 rows:     22 / 29 / 53 ms     (about 20 ms of it
//               the fill of the 816 x 12,400 frame; 25-30 us a row)
//   PDF report  2,500 / 5,000 / 10,000 rows: 0.56 / 1.26 / 2.64 s (33 / 65 / 130 pages;
//               0.25 ms a row, most of it cairo writing the page streams)
#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>
#include <vrk07/table/Table.h>
#include <vrk07/table/TableReport.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCols = 6;

// rows x 6 cells of numbers and units, lines after every row and column and
// a frame, in a y-up twips space 8.5 inches wide whose top is at `top`.
void Fill(CTable& table, int rows, int top = 15120)
{
    table.CreateTable(CRect(720, top, 11520, 720), CRect(720, top, 11520, 720), "Benchmark table",
                      kCols, rows, 0x26);
    CString s;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            if (c == 2) {
                table.SetText(r, c, (r % 3) != 0 ? "kN/m^3" : "m^2");
            } else {
                s.Format("%d.%02d", r * c, (r + c) % 100);
                table.SetText(r, c, s);
            }
        }
    }
    table.SetColumnStyle(2, 0x25);
    table.GetWindowStyle().m_bBorder = 1;
    table.GetHorGridStyle().m_nType = 2;
    table.GetVerGridStyle().m_nType = 2;
}

void PrepareTwips(CDC& dc)
{
    dc.SetMapMode(MM_TWIPS);
    dc.SetViewportOrg(0, dc.GetDeviceSize().cy);
}

void BM_DrawOnRecording(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CTable table;
    Fill(table, rows);
    CDC dc;
    dc.CreateRecordingDC(816, 1056, 96);
    PrepareTwips(dc);
    for (auto _ : state) {
        dc.GetRecording()->Clear();
        table.Draw(&dc);
        benchmark::DoNotOptimize(dc.GetRecording()->Items().size());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_DrawOnRecording)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_DrawOnImage(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    // One image tall enough for 1,000 rows of 12 pixels, so every row of
    // every size is drawn on it and none is clipped away.
    constexpr int kImageHeight = 12400;
    CTable table;
    Fill(table, rows, kImageHeight * 15 - 720);
    CDC dc;
    dc.CreateImageDC(816, kImageHeight, 96);
    PrepareTwips(dc);
    for (auto _ : state) {
        table.Draw(&dc);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_DrawOnImage)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PdfReport(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CTable table;
    Fill(table, rows);
    CTableReport report(table);
    report.m_nHeaderRows = 1;
    const std::string path = "/tmp/vrk07_table_bench.pdf";
    int pages = 0;
    for (auto _ : state) {
        pages = report.WritePdf(path.c_str());
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * rows);
    std::remove(path.c_str());
}
BENCHMARK(BM_PdfReport)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
