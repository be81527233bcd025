// Grid figures: building and filling a 100,000 x 10 grid, lookups, export, painting a
// 1000 x 800 view at the top, the middle and the end (beside the same view of a 30 x 8 grid),
// keyboard moves, a block selection of 10,000 cells, thumb dragging and memory per cell.
//
// Windows live in the window system's built-in headless mode (no screen needed).
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/grid/detail/GridPaint.h>
#include <vrk07/platform/core/FixedAllocator.h>
#include <vrk07/platform/ui/detail/WindowManager.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCols = 10;
constexpr int kRows = 100000;

// A top-level host with the grid as its child, both 1000 x 800.
struct Window
{
    CFrameWnd host;
    std::unique_ptr<CGridCtrl> grid = std::make_unique<CGridCtrl>();
    explicit Window(DWORD bars = WS_HSCROLL | WS_VSCROLL)
    {
        host.Create(nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 800));
        CRect rc;
        host.GetClientRect(&rc);
        grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE | bars, rc, &host);
    }
    ~Window()
    {
        grid.reset();
        host.DestroyWindow();
        vrk::ui::WindowManager::Get().PumpPending();
    }
    void Shape(int rows, int cols)
    {
        grid->SetCols(cols);
        for (int c = 1; c <= cols; ++c)
            grid->SetColWidth(c, 96);
        grid->SetRows(rows);
        grid->UpdateCells(0);
        grid->SetFixedRows(1, 0);
        grid->SetFixedCols(1, 0);
    }
    void Fill()
    {
        char buf[32];
        for (int r = 1; r <= grid->m_nRows; ++r)
            for (int c = 1; c <= grid->m_nCols; ++c) {
                std::snprintf(buf, sizeof buf, "%d.%d", r, c);
                grid->SetText(r, c, buf);
            }
    }
    void PaintAll()
    {
        grid->Invalidate(FALSE);
        grid->UpdateWindow();
    }
};

// One grid of 100,000 x 10 filled, shared by the benchmarks that only read or paint it.
Window& Big()
{
    static Window* w = [] {
        auto* p = new Window;
        p->Shape(kRows, kCols);
        p->Fill();
        return p;
    }();
    return *w;
}

void BM_SetColsSetRows(benchmark::State& state)
{
    for (auto _ : state) {
        Window w;
        w.grid->SetCols(kCols);
        w.grid->SetRows(kRows);
        benchmark::DoNotOptimize(w.grid->m_Cells.GetCount());
        state.PauseTiming();
        w.grid.reset(); // freeing the cells is not part of the figure
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(kRows) * kCols;
}
BENCHMARK(BM_SetColsSetRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Filling every cell with a short text, beside building the same strings in a vector.
void BM_SetTextEveryCell(benchmark::State& state)
{
    Window& w = Big();
    for (auto _ : state)
        w.Fill();
    state.counters["cells"] = static_cast<double>(kRows) * kCols;
}
BENCHMARK(BM_SetTextEveryCell)->Unit(benchmark::kMillisecond);

void BM_SameStringsInAVector(benchmark::State& state)
{
    char buf[32];
    for (auto _ : state) {
        std::vector<std::string> v;
        v.reserve(static_cast<size_t>(kRows) * kCols);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                std::snprintf(buf, sizeof buf, "%d.%d", r, c);
                v.emplace_back(buf);
            }
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_SameStringsInAVector)->Unit(benchmark::kMillisecond);

// Every cell looked up once, for grids of growing size: linear when the time per cell stays.
void BM_GetCellEveryCell(benchmark::State& state)
{
    Window w;
    w.Shape(static_cast<int>(state.range(0)), kCols);
    for (auto _ : state) {
        for (int r = 0; r < w.grid->m_nRows; ++r)
            for (int c = 0; c < kCols; ++c)
                benchmark::DoNotOptimize(w.grid->GetCell(r, c));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kCols);
}
BENCHMARK(BM_GetCellEveryCell)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ConvertToText(benchmark::State& state)
{
    Window& w = Big();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.grid->ConvertToText().GetLength());
}
BENCHMARK(BM_ConvertToText)->Unit(benchmark::kMillisecond);

// One paint of the whole 1000 x 800 view at 0 top, 1 middle, 2 end.
void BM_PaintMillionCells(benchmark::State& state)
{
    Window& w = Big();
    const int total = w.grid->m_sizeTotal.cy;
    const int at[] = {0, total / 2, total - 800};
    w.grid->OnVScroll(SB_THUMBTRACK, static_cast<UINT>(at[state.range(0)]), nullptr);
    for (auto _ : state)
        w.PaintAll();
    w.grid->OnVScroll(SB_TOP, 0, nullptr);
}
BENCHMARK(BM_PaintMillionCells)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same paint visiting every cell, as a grid that cannot trust its layout does.
void BM_PaintMillionCellsEveryCell(benchmark::State& state)
{
    Window& w = Big();
    vrk::grid::PaintEveryCell(true);
    for (auto _ : state)
        w.PaintAll();
    vrk::grid::PaintEveryCell(false);
}
BENCHMARK(BM_PaintMillionCellsEveryCell)->Unit(benchmark::kMillisecond);

void BM_PaintSmallGrid(benchmark::State& state)
{
    Window w;
    w.Shape(30, 8);
    w.Fill();
    for (auto _ : state)
        w.PaintAll();
}
BENCHMARK(BM_PaintSmallGrid)->Unit(benchmark::kMillisecond);

MSG Key(CGridCtrl* g, UINT vk)
{
    MSG m{};
    m.hwnd = g->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    return m;
}

// 1,000 arrow-key moves through PreTranslateMessage on the million-cell grid, with repaints:
// deselecting every cell (0, the default) or only the known marks (1, DeselectKnownCellsOnly).
void BM_ArrowKeyMoves(benchmark::State& state)
{
    Window& w = Big();
    vrk::grid::DeselectKnownCellsOnly(state.range(0) == 1);
    for (auto _ : state) {
        w.grid->SetRow(2);
        w.grid->SetCol(2);
        for (int i = 0; i < 1000; ++i) {
            MSG m = Key(w.grid.get(), i % 4 == 3 ? VK_RIGHT : VK_DOWN);
            w.grid->PreTranslateMessage(&m);
            w.grid->UpdateWindow();
        }
    }
    w.grid->OnVScroll(SB_TOP, 0, nullptr);
    w.grid->OnHScroll(SB_TOP, 0, nullptr);
    vrk::grid::DeselectKnownCellsOnly(false);
}
BENCHMARK(BM_ArrowKeyMoves)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// 1,000 moves round a block that stays in view (20 down, 5 right, 20 up, 5 left), on the
// million-cell grid (0) and on a 30 x 8 grid (1) of the same view size: the same work for both.
void BM_ArrowKeyMovesInView(benchmark::State& state)
{
    std::unique_ptr<Window> small;
    if (state.range(0) == 1) {
        small = std::make_unique<Window>();
        small->Shape(30, 8);
        small->Fill();
    }
    Window& w = small ? *small : Big();
    vrk::grid::DeselectKnownCellsOnly(true);
    const UINT keys[] = {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT};
    const int counts[] = {20, 5, 20, 5};
    for (auto _ : state) {
        w.grid->SetRow(2);
        w.grid->SetCol(2);
        for (int i = 0, k = 0, n = 0; i < 1000; ++i) {
            MSG m = Key(w.grid.get(), keys[k]);
            w.grid->PreTranslateMessage(&m);
            w.grid->UpdateWindow();
            if (++n == counts[k]) {
                n = 0;
                k = (k + 1) % 4;
            }
        }
    }
    vrk::grid::DeselectKnownCellsOnly(false);
}
BENCHMARK(BM_ArrowKeyMovesInView)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A click, then the host's block from there 1,000 rows down over all 10 columns coloured and
// repainted, as a drag selection in the host would do it.
void BM_DragSelect10000Cells(benchmark::State& state)
{
    Window& w = Big();
    CRect first = w.grid->GetCell(1, 0)->m_rcCell;
    for (auto _ : state) {
        w.grid->OnLButtonDown(0, first.CenterPoint());
        w.grid->SelectRange(2, 1, 1001, 10);
        w.grid->SetBkColor(RGB(0xC6, 0xDB, 0xF5));
        w.grid->UpdateWindow();
    }
}
BENCHMARK(BM_DragSelect10000Cells)->Unit(benchmark::kMillisecond);

// Dragging the thumb of a 1,000,000-row grid from top to bottom in 100 steps: one step each.
void BM_ThumbDragMillionRows(benchmark::State& state)
{
    static Window* w = [] {
        auto* p = new Window;
        p->Shape(1000000, 1);
        return p;
    }();
    const int total = w->grid->m_sizeTotal.cy;
    int step = 0;
    for (auto _ : state) {
        w->grid->OnVScroll(SB_THUMBTRACK, static_cast<UINT>(total / 100 * (step % 100)), nullptr);
        ++step;
    }
}
BENCHMARK(BM_ThumbDragMillionRows)->Unit(benchmark::kMicrosecond);

// Bytes of heap per cell for a grid of short texts: the cells, their list nodes, the lookup index
// and the fixed lists (large blocks such as the index are mapped, not taken from the heap).
void BM_MemoryPerCell(benchmark::State& state)
{
    // The fixed-size allocators' blocks (cells, short strings) are mapped directly: counted
    // whole, in use or not.
    auto used = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd + vrk::core::FixedAllocatorBytes();
    };
    // What the heap took from the system, free gaps between the blocks included.
    auto taken = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.arena + m.hblkhd + vrk::core::FixedAllocatorBytes();
    };
    const double cells = static_cast<double>(kRows) * kCols;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = used(), beforeTaken = taken();
        Window w;
        // What the window holds whatever its size (its paint bitmap, fonts, a first row of
        // cells), so that the cells' own share can be told apart.
        w.grid->SetCols(kCols);
        const size_t windowOnly = used();
        w.Shape(kRows, kCols);
        w.Fill();
        const size_t after = used(), afterTaken = taken();
        state.counters["bytes_per_cell"] = static_cast<double>(after - before) / cells;
        state.counters["heap_per_cell"] = static_cast<double>(afterTaken - beforeTaken) / cells;
        state.counters["cells_only_per_cell"] = static_cast<double>(after - windowOnly) / cells;
        state.counters["sizeof_cell"] = sizeof(CCellObj);
        state.counters["sizeof_edit"] = sizeof(CEdit);
        state.counters["sizeof_wnd"] = sizeof(CWnd);
        state.counters["sizeof_string"] = sizeof(CString);
    }
}
BENCHMARK(BM_MemoryPerCell)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
