// The cell's archive form, byte for byte, and what a damaged archive does.
#include <vrk07/grid/CellObj.h>
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MemFile.h>

#include "support/FieldOrder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<BYTE> Store(CCellObj& cell)
{
    CMemFile file;
    {
        // The inner block ends the archive before the buffer is read. An archive collects output
        // in a buffer of its own, so without the Close the file could still lack the last bytes.
        CArchive ar(&file, CArchive::store);
        cell.Serialize(ar);
        ar.Close();
    }
    const BYTE* p = file.GetBuffer();
    return std::vector<BYTE>(p, p + file.GetLength());
}

// Loads bytes into cell; the archive exception's cause, or -1 when none was thrown.
int Load(CCellObj& cell, std::vector<BYTE> bytes)
{
    // The file works directly on the vector's memory. That is why bytes is a by-value parameter:
    // it is writable, and it outlives both locals.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        cell.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause has to be read before Delete, which frees the exception.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

void Le32(std::vector<BYTE>& v, uint32_t x)
{
    // Shifting instead of copying memory keeps the result independent of the host's byte order:
    // 300 is 0x12C and becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<BYTE>(x >> (8 * i)));
}

TEST(CellArchive, StoresTheEightItemsLittleEndian)
{
    CCellObj cell(CRect(-1, 2, 300, 40), "ab", 7, -2);
    cell.m_bBorder = 0x10001; // only the low 16 bits are stored
    cell.m_BorderPen = LOGPEN{2, POINT{3, 4}, 0x00ABCDEF};
    cell.m_bFill = 1;
    cell.m_FillBrush = LOGBRUSH{1, 0x00102030, -5};
    std::vector<BYTE> expected;
    for (int v : {-1, 2, 300, 40})
        Le32(expected, static_cast<uint32_t>(v));
    // A short string is one length byte and its characters, with no terminator.
    expected.insert(expected.end(), {2, 'a', 'b'});
    Le32(expected, 7);
    Le32(expected, static_cast<uint32_t>(-2));
    expected.insert(expected.end(), {0x01, 0x00});
    for (uint32_t v : {2u, 3u, 4u, 0x00ABCDEFu})
        Le32(expected, v);
    expected.insert(expected.end(), {0x01, 0x00});
    // Style, colour and hatch take 32 bits each; the hatch of -5 becomes FB FF FF FF. The whole
    // record is 16 + 3 + 4 + 4 + 2 + 16 + 2 + 12 = 59 bytes.
    for (uint32_t v : {1u, 0x00102030u, static_cast<uint32_t>(-5)})
        Le32(expected, v);
    EXPECT_EQ(Store(cell), expected);
}

TEST(CellArchive, LoadingRestoresTheStoredFieldsAndKeepsTheOthers)
{
    CCellObj cell(CRect(1, 2, 3, 4), "text", 5, 6);
    // The low 16 bits of this value are all zero, so a border flag that is nonzero here comes back
    // as 0.
    cell.m_bBorder = 0x10000;
    cell.m_BorderPen.lopnColor = 0x112233;
    cell.m_bFill = 0xFFFF;
    cell.m_FillBrush.lbColor = 0x445566;
    const std::vector<BYTE> bytes = Store(cell);

    CCellObj loaded;
    // These three are not in the archive. They get values other than a new cell's defaults, so a
    // load that reset them would show.
    loaded.m_nNumberType = 2;
    loaded.m_strNumberFormat = "%.2f";
    loaded.m_bEditable = 0;
    ASSERT_EQ(Load(loaded, bytes), -1);
    EXPECT_EQ(loaded.m_rcCell, CRect(1, 2, 3, 4));
    EXPECT_EQ(loaded.m_strText, "text");
    EXPECT_EQ(loaded.m_nRow, 5);
    EXPECT_EQ(loaded.m_nCol, 6);
    EXPECT_EQ(loaded.m_bBorder, 0);
    EXPECT_EQ(loaded.m_BorderPen.lopnColor, 0x112233u);
    EXPECT_EQ(loaded.m_bFill, 0xFFFF); // widened without sign
    EXPECT_EQ(loaded.m_FillBrush.lbColor, 0x445566u);
    EXPECT_EQ(loaded.m_nNumberType, 2);
    EXPECT_EQ(loaded.m_strNumberFormat, "%.2f");
    EXPECT_EQ(loaded.m_bEditable, 0);
}

TEST(CellArchive, ADefaultCellHasTheFullDefaultsButNoFormat)
{
    CCellObj a;
    CCellObj b(CRect(), "", 0, 0);
    EXPECT_EQ(a.m_bSelected, b.m_bSelected);
    EXPECT_EQ(a.m_bHighlighted, b.m_bHighlighted);
    EXPECT_EQ(a.m_bEditable, 1);
    EXPECT_EQ(a.m_nDrawFormat, 0x24u);
    EXPECT_EQ(a.m_nNumberType, 0);
    EXPECT_EQ(a.m_pFont, nullptr);
    EXPECT_EQ(a.m_crHighlight, b.m_crHighlight);
    EXPECT_EQ(a.m_BorderPen.lopnColor, 0xC0C0C0u);
    EXPECT_TRUE(a.m_strNumberFormat.IsEmpty());
    EXPECT_EQ(b.m_strNumberFormat, "%.4g");
}

TEST(CellArchive, CreatableByName)
{
    CRuntimeClass* rc = CRuntimeClass::FromName("CCellObj");
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->m_wSchema, 0u);
    std::unique_ptr<CObject> obj(rc->CreateObject());
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CCellObj)));
}

TEST(CellArchive, ShortOrAbsurdDataThrowsAndLeavesTheCellAlone)
{
    CCellObj cell(CRect(1, 2, 3, 4), "text", 5, 6);
    const std::vector<BYTE> bytes = Store(cell);
    // Every cut of the 61 bytes is tried, from 0 to 60 left. A cut at 21 holds the whole rectangle
    // (16) and text (1 + 4), yet neither may reach the target, so Serialize can assign them only
    // after its last read has succeeded.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CCellObj target(CRect(9, 9, 9, 9), "keep", 1, 1);
        EXPECT_EQ(Load(target, std::vector<BYTE>(bytes.begin(), bytes.begin() + n)),
                  CArchiveException::endOfFile)
            << n;
        EXPECT_EQ(target.m_strText, "keep");
        EXPECT_EQ(target.m_rcCell, CRect(9, 9, 9, 9));
    }
    // A string length of four gigabytes in a few bytes is refused before any allocation.
    std::vector<BYTE> absurd(16, 0);
    // After the zero rectangle, FF says that a two-byte length follows, FF FF that a four-byte one
    // follows, and the next four bytes give 4294967295, with a single character behind them.
    absurd.insert(absurd.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'});
    CCellObj target;
    EXPECT_NE(Load(target, absurd), -1);
}

using testsupport::InOrder;

TEST(CellLayout, FieldsLieInTheirListedOrder)
{
    CCellObj c(CRect(), "", 0, 0);
    EXPECT_TRUE(InOrder(&c.m_rcCell, &c.m_strText, &c.m_strOldText, &c.m_nRow, &c.m_nCol, &c.m_Edit,
                        &c.m_bSelected, &c.m_bHighlighted, &c.m_bEditable, &c.m_nDrawFormat,
                        &c.m_nNumberType, &c.m_strNumberFormat, &c.m_bBorder, &c.m_BorderPen,
                        &c.m_bFill, &c.m_FillBrush, &c.m_pFont, &c.m_crHighlight));
    EXPECT_EQ(CCellObj::normal, 0);
    EXPECT_EQ(CCellObj::selected, 1);
    EXPECT_EQ(CCellObj::active, 2);
}

#if defined(__GNUC__) && !defined(_MSC_VER)
// Byte offset of a virtual function in its table, from the Itanium form of a pointer to a
// virtual member (the table offset plus one).
template <class F> std::ptrdiff_t SlotOffset(F f)
{
    // A pointer to member function takes two words here and the first holds the offset, so only
    // that word is copied. With 8-byte pointers Serialize reads as 25 and yields 24, its slot 3.
    std::ptrdiff_t raw = 0;
    std::memcpy(&raw, &f, sizeof(raw));
    return raw - 1;
}

TEST(CellLayout, VirtualFunctionsFollowThoseOfTheBaseInTheirOrder)
{
    // GetRuntimeClass, the destructor (two entries here), Serialize, AssertValid, Dump.
    constexpr std::ptrdiff_t w = sizeof(void*);
    EXPECT_EQ(SlotOffset(&CCellObj::GetRuntimeClass), 0 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::Serialize), 3 * w);
    // Slots 4 and 5 belong to AssertValid and Dump, so the cell's own functions start at 6. A
    // virtual function inserted before or among them shifts the rest.
    EXPECT_EQ(SlotOffset(&CCellObj::SetLineColor), 6 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::SetFillColor), 7 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::Draw), 8 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::DrawTracker), 9 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::Intersects), 10 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::OnEditProperties), 11 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::OnEditData), 12 * w);
    EXPECT_EQ(SlotOffset(&CCellObj::Remove), 13 * w);
}
#endif

} // namespace
