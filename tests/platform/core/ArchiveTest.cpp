/*
 * Checks the byte format and failure behaviour of CArchive, and of the arrays and object lists
 * that serialize through it. Store runs a callback on a storing archive over a memory file and
 * returns the bytes; Load runs one on a loading archive over given bytes and reduces the outcome
 * to an exception cause or -1. Most tests pair the two, comparing stored bytes with a literal
 * form, then reading them back or feeding in damaged ones. The object tests use small serializable
 * classes defined here, one of which counts its live instances so that leaks from failed loads
 * show up. Loaded objects live on the heap and belong to the test, so helper functions free lists
 * that share, nest or contain themselves.
 */
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/DWordArray.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/ObList.h>
#include <vrk07/platform/core/StringArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Runs the storing code over a memory file and returns the bytes written.
Bytes Store(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        // The inner scope ends the archive's life before the file's buffer is read, and Close
        // comes first so that anything the archive still buffers reaches the file. An exception
        // thrown by the callback leaves Store uncaught; tests that expect a refusal catch it
        // themselves.
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    // The pointer belongs to the file, so the bytes are copied into the result before the file
    // goes out of scope.
    const BYTE* p = file.GetBuffer();
    return Bytes(p, p + file.GetLength());
}

// Loads from a copy of the bytes; returns the cause of a CArchiveException, or -1 if none.
int Load(Bytes bytes, const std::function<void(CArchive&)>& load)
{
    // The file works directly on the by-value parameter, which outlives both the file and the
    // archive. The caller's bytes stay unchanged and can be loaded again.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        load(ar);
    } catch (CArchiveException* e) {
        // The cause is copied out first because Delete may free the exception object.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // Reached only when the callback returned normally. The tables below use -1 in their cause
    // column for a load that must succeed.
    return -1;
}

// Joins byte groups in order, so a test can write a header, a class name and a payload as separate
// pieces.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ArchiveFormTest, ValuesAreLittleEndianWithClassicWidths)
{
    // Each row is stored through its own archive, so the expected bytes start at offset 0. A count
    // below 0xFFFF takes one WORD; 0xFFFF itself is the escape mark, so from there on the mark is
    // followed by a DWORD. 0x12345 therefore becomes FF FF 45 23 01 00, low byte first.
    struct
    {
        const char* what;
        std::function<void(CArchive&)> store;
        Bytes expected;
    } cases[] = {
        {"BYTE", [](CArchive& ar) { ar << static_cast<BYTE>(0x12); }, {0x12}},
        {"char", [](CArchive& ar) { ar << 'A'; }, {0x41}},
        {"bool", [](CArchive& ar) { ar << true << false; }, {1, 0}},
        {"WORD", [](CArchive& ar) { ar << static_cast<WORD>(0x3456); }, {0x56, 0x34}},
        {"short", [](CArchive& ar) { ar << static_cast<short>(-2); }, {0xFE, 0xFF}},
        {"DWORD",
         [](CArchive& ar) { ar << static_cast<DWORD>(0x789ABCDE); },
         {0xDE, 0xBC, 0x9A, 0x78}},
        {"int", [](CArchive& ar) { ar << -2; }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"LONG", [](CArchive& ar) { ar << static_cast<LONG>(1); }, {1, 0, 0, 0}},
        {"UINT", [](CArchive& ar) { ar << 2u; }, {2, 0, 0, 0}},
        {"LONGLONG", [](CArchive& ar) { ar << static_cast<LONGLONG>(-1); }, Bytes(8, 0xFF)},
        {"long long",
         [](CArchive& ar) { ar << -2LL; },
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"unsigned long long",
         [](CArchive& ar) { ar << 0x0102030405060708ULL; },
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"float", [](CArchive& ar) { ar << 1.0f; }, {0x00, 0x00, 0x80, 0x3F}},
        {"double", [](CArchive& ar) { ar << 1.5; }, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"POINT", [](CArchive& ar) { ar << CPoint(1, -1); }, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"RECT",
         [](CArchive& ar) { ar << CRect(1, 2, 3, 4); },
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"count 0", [](CArchive& ar) { ar.WriteCount(0); }, {0, 0}},
        {"count 0xFFFE", [](CArchive& ar) { ar.WriteCount(0xFFFE); }, {0xFE, 0xFF}},
        {"count 0xFFFF escapes",
         [](CArchive& ar) { ar.WriteCount(0xFFFF); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {"count 0x12345",
         [](CArchive& ar) { ar.WriteCount(0x12345); },
         {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
        {"string", [](CArchive& ar) { ar << CString("ab"); }, {2, 'a', 'b'}},
        {"empty string", [](CArchive& ar) { ar << CString(); }, {0}},
        {"text", [](CArchive& ar) { ar.WriteString("x\n"); }, {'x', '\n'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Store(c.store), c.expected) << c.what;
}

TEST(ArchiveFormTest, StringLengthPrefixes)
{
    // The rows sit on the borders between the prefix forms. Up to 0xFE the length is one byte;
    // from 0xFF it is FF plus a WORD; from 0xFFFE it is FF FF FF plus a DWORD. 0xFFFE cannot use
    // the WORD form because its bytes would be FF FE FF, the wide string marker that the
    // malformed-data test expects to be refused.
    struct
    {
        std::size_t length;
        Bytes prefix;
    } cases[] = {
        {0xFE, {0xFE}},
        {0xFF, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        const CString text(std::string(c.length, 'z'));
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        // This has to be a fatal check: the comparison below builds a range of prefix.size() bytes
        // and would run past the end of a shorter result.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(
            Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())),
            c.prefix)
            << c.length;
        CString back;
        EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar >> back; }), -1);
        EXPECT_EQ(back, text) << c.length;
    }
}

TEST(ArchiveFormTest, CharacterPointersAreStoredAsStrings)
{
    // A literal or a character pointer must not decay to a one-byte bool.
    const char* pointer = "xy";
    char buffer[] = "buf";
    const char* none = nullptr;
    // The null pointer is stored as an empty string, the single byte 0 at the end of the expected
    // form.
    const Bytes bytes = Store([&](CArchive& ar) { ar << "abc" << pointer << buffer << none; });
    EXPECT_EQ(bytes, (Bytes{3, 'a', 'b', 'c', 2, 'x', 'y', 3, 'b', 'u', 'f', 0}));
    // d starts with text so that loading the empty string is seen to clear it, not merely to leave
    // it alone.
    CString a, b, c, d("old");
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar >> a >> b >> c >> d; }), -1);
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "xy");
    EXPECT_EQ(c, "buf");
    EXPECT_TRUE(d.IsEmpty());
}

TEST(ArchiveRoundTripTest, ValuesComeBackExactly)
{
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one. The text also holds bytes above 0x7F, which must come back
    // unchanged.
    const CString utf8 = "Gr\xC3\xB6\xC3\x9F"
                         "e \xE2\x82\xAC";
    const Bytes bytes = Store([&](CArchive& ar) {
        // The stream carries no type tags for these values, so the load below must read the same
        // types in the same order. A changed or added value here needs the matching change there.
        ar << static_cast<BYTE>(200) << static_cast<WORD>(65535) << static_cast<DWORD>(4000000000u)
           << -123456 << static_cast<short>(-5) << 'q' << true << 0.1f << -1e300 << utf8
           << std::nan("") << CSize(-3, 4) << -7LL << 9ULL;
        // 70000 is above 0xFFFE, so the round trip also goes through the escaped count form.
        ar.WriteCount(70000);
    });
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       BYTE by;
                       WORD w;
                       DWORD dw;
                       int i;
                       short sh;
                       char ch;
                       bool b;
                       float f;
                       double d, n;
                       CString s;
                       CSize size;
                       long long ll = 0;
                       unsigned long long ull = 0;
                       ar >> by >> w >> dw >> i >> sh >> ch >> b >> f >> d >> s >> n >> size >>
                           ll >> ull;
                       EXPECT_EQ(ll, -7);
                       EXPECT_EQ(ull, 9u);
                       EXPECT_EQ(by, 200);
                       EXPECT_EQ(w, 65535);
                       EXPECT_EQ(dw, 4000000000u);
                       EXPECT_EQ(i, -123456);
                       EXPECT_EQ(sh, -5);
                       EXPECT_EQ(ch, 'q');
                       EXPECT_TRUE(b);
                       EXPECT_EQ(f, 0.1f);
                       EXPECT_EQ(d, -1e300);
                       EXPECT_EQ(s, utf8);
                       // NaN compares unequal to itself, so it can't be checked with EXPECT_EQ
                       // like its neighbours.
                       EXPECT_TRUE(std::isnan(n));
                       EXPECT_EQ(size, CSize(-3, 4));
                       EXPECT_EQ(ar.ReadCount(), 70000u);
                       // Nothing left over shows that the reads together took exactly as many
                       // bytes as the writes produced.
                       EXPECT_EQ(ar.GetRemaining(), 0u);
                   }),
              -1);
}

TEST(ArchiveMalformedTest, ShortOrWrongUseThrowsTheRightCause)
{
    // The expected cause tells apart where a load stops. A read that runs out of bytes gives
    // endOfFile, while CheckCount refuses a count before any element is read and gives badIndex.
    // In the row "count check", ReadCount takes two of the five bytes, and 5 elements of at least
    // 1 byte do not fit in the 3 that remain; a count of 3 does. The overflow row multiplies out
    // to more than size_t can hold and must still be refused.
    struct
    {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> load;
        int cause;
    } cases[] = {
        {"int from two bytes",
         {1, 2},
         [](CArchive& ar) {
             int i;
             ar >> i;
         },
         CArchiveException::endOfFile},
        {"double from nothing",
         {},
         [](CArchive& ar) {
             double d;
             ar >> d;
         },
         CArchiveException::endOfFile},
        {"escaped count cut short",
         {0xFF, 0xFF, 1},
         [](CArchive& ar) { ar.ReadCount(); },
         CArchiveException::endOfFile},
        {"string longer than the data",
         {200, 'a', 'b'},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         },
         CArchiveException::endOfFile},
        {"string with a 4 GB prefix",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         },
         CArchiveException::endOfFile},
        {"wide string marker",
         {0xFF, 0xFE, 0xFF, 1, 'a', 0},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         },
         CArchiveException::badClass},
        {"writing while loading", {}, [](CArchive& ar) { ar << 1; }, CArchiveException::readOnly},
        {"count check",
         {5, 0, 1, 2, 3},
         [](CArchive& ar) { ar.CheckCount(ar.ReadCount(), 1); },
         CArchiveException::badIndex},
        {"count check overflow",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](CArchive& ar) { ar.CheckCount(ar.ReadCount(), static_cast<std::size_t>(-1)); },
         CArchiveException::badIndex},
        {"count check that fits",
         {3, 0, 1, 2, 3},
         [](CArchive& ar) { ar.CheckCount(ar.ReadCount(), 1); },
         -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Load(c.bytes, c.load), c.cause) << c.what;

    // Load opens its archives for loading only, so the opposite misuse, reading from a storing
    // archive, is set up by hand.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    BYTE by = 0;
    int cause = -1;
    try {
        ar >> by;
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::writeOnly);
}

TEST(ArchiveMalformedTest, FailedStringLoadKeepsTheOldText)
{
    CString s = "before";
    // The prefix promises 9 characters and one follows. The string must not be cleared or partly
    // filled before the data is known to be complete.
    EXPECT_EQ(Load({9, 'a'}, [&](CArchive& ar) { ar >> s; }), CArchiveException::endOfFile);
    EXPECT_EQ(s, "before");
}

TEST(ArrayArchiveTest, DoublesAreCountThenBinary64)
{
    CArray<double, double> a;
    a.Add(1.5);
    a.Add(-2);
    const Bytes bytes = Store([&](CArchive& ar) { a.Serialize(ar); });
    // The WORD count 2 is followed by 8 bytes for each element, low byte first: 1.5 ends in F8 3F
    // and -2 ends in 00 C0.
    EXPECT_EQ(bytes, (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}));

    CArray<double, double> b;
    // The target starts larger than the stored array and with a value at its end, so the load has
    // to shrink it, not just overwrite the first elements.
    b.SetSize(10);
    b[9] = 42;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { b.Serialize(ar); }), -1);
    ASSERT_EQ(b.GetSize(), 2);
    EXPECT_EQ(b[0], 1.5);
    EXPECT_EQ(b[1], -2.0);
    EXPECT_EQ(b.GetAllocSize(), 10); // loading sets the size by the storage rules
}

TEST(ArrayArchiveTest, CountBeyondTheDataLeavesTheArrayUntouched)
{
    // The count is checked against the remaining bytes before the array is resized. Count 3 needs
    // 24 bytes and finds 16. In the last row one element needs 8 bytes and finds 3, which is
    // already a bad count and so gives badIndex, not endOfFile. Only a count that is itself cut
    // short gives endOfFile.
    struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"count 3, two elements", Concat({{3, 0}, Bytes(16, 0)}), CArchiveException::badIndex},
        {"count 1000, one element", Concat({{0xE8, 0x03}, Bytes(8, 0)}),
         CArchiveException::badIndex},
        {"escaped huge count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::badIndex},
        {"escaped count above int",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         CArchiveException::badIndex},
        {"count cut short", {3}, CArchiveException::endOfFile},
        {"element cut short", {1, 0, 0, 0, 0}, CArchiveException::badIndex},
    };
    for (const auto& c : cases) {
        CArray<double, double> a;
        // Growing to 5 and shrinking to 3 leaves spare capacity, so size, capacity and buffer can
        // each be checked on their own after the failed load.
        a.SetSize(5);
        a[0] = 7;
        a.SetSize(3);
        // Kept to notice a reallocation, which equal sizes and values alone would not reveal.
        const double* data = a.GetData();
        EXPECT_EQ(Load(c.bytes, [&](CArchive& ar) { a.Serialize(ar); }), c.cause) << c.what;
        EXPECT_EQ(a.GetSize(), 3) << c.what;
        EXPECT_EQ(a.GetAllocSize(), 5) << c.what;
        EXPECT_EQ(a.GetData(), data) << c.what;
        EXPECT_EQ(a[0], 7.0) << c.what;
    }
}

TEST(ArrayArchiveTest, OtherElementTypesRoundTrip)
{
    CDWordArray words;
    words.Add(1);
    words.Add(0xFFFFFFFFu);
    CStringArray strings;
    strings.Add("one");
    strings.Add("");
    CArray<CPoint, CPoint> points;
    points.Add(CPoint(-1, 2));
    CArray<int, int> ints;
    ints.Add(-7);
    CArray<WORD, WORD> shorts;
    shorts.Add(0xBEEF);

    const Bytes bytes = Store([&](CArchive& ar) {
        words.Serialize(ar);
        strings.Serialize(ar);
        points.Serialize(ar);
        ints.Serialize(ar);
        shorts.Serialize(ar);
    });
    // Each bracket is a two-byte count plus the elements: two DWORDs, the strings "one" (1 + 3)
    // and "" (1), one point of two LONGs, one int and one WORD, 37 bytes in all. The arrays follow
    // each other without separators, so each load must stop exactly at its own end or the next one
    // reads a wrong count.
    EXPECT_EQ(bytes.size(), (2 + 8) + (2 + 4 + 1) + (2 + 8) + (2 + 4) + (2 + 2));

    CDWordArray words2;
    CStringArray strings2;
    CArray<CPoint, CPoint> points2;
    CArray<int, int> ints2;
    CArray<WORD, WORD> shorts2;
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       words2.Serialize(ar);
                       strings2.Serialize(ar);
                       points2.Serialize(ar);
                       ints2.Serialize(ar);
                       shorts2.Serialize(ar);
                   }),
              -1);
    ASSERT_EQ(words2.GetSize(), 2);
    EXPECT_EQ(words2[1], 0xFFFFFFFFu);
    ASSERT_EQ(strings2.GetSize(), 2);
    EXPECT_EQ(strings2[0], "one");
    EXPECT_EQ(strings2[1], "");
    ASSERT_EQ(points2.GetSize(), 1);
    EXPECT_EQ(points2[0], CPoint(-1, 2));
    ASSERT_EQ(ints2.GetSize(), 1);
    EXPECT_EQ(ints2[0], -7);
    ASSERT_EQ(shorts2.GetSize(), 1);
    EXPECT_EQ(shorts2[0], 0xBEEF);
}

TEST(ArrayArchiveTest, ElementTypesWithoutAnArchiveFormAreRefused)
{
    CArray<std::string, const std::string&> a;
    a.Add("kept");
    int cause = -1;
    try {
        // The returned bytes don't matter here; the call is expected to throw out of Store.
        Store([&](CArchive& ar) { a.Serialize(ar); });
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::genericException);
    // The bytes would make a plausible array of one string, so the refusal comes from the element
    // type and not from a lack of data.
    EXPECT_EQ(Load({1, 0, 4, 'a', 'b', 'c', 'd'}, [&](CArchive& ar) { a.Serialize(ar); }),
              CArchiveException::genericException);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], "kept");
}

// A small serializable class for the object form.
class CArchiveTestItem : public CObject
{
    DECLARE_SERIAL(CArchiveTestItem)
public:
    // Loading creates the object before its data is read, so the class needs a constructor without
    // arguments.
    CArchiveTestItem() = default;
    explicit CArchiveTestItem(int n) : m_n(n) {}
    void Serialize(CArchive& ar) override
    {
        // Both branches must move the same bytes, since nothing in the stream marks where an
        // object's data ends.
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    int m_n = 0;
};
// The schema 3 and the class name are written into the stream, and the tests below spell both out
// as bytes. Changing either one here breaks those expected forms.
IMPLEMENT_SERIAL(CArchiveTestItem, CObject, 3)

void DeleteAll(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    // Only the element just before is remembered, so this helper suits lists whose repeats stand
    // side by side. DeleteReachable handles other sharing.
    CObject* last = nullptr;
    while (pos != nullptr) {
        CObject* p = list.GetNext(pos);
        if (p != last) // the repeated object of the test is adjacent
            delete p;
        last = p;
    }
    list.RemoveAll();
}

TEST(ObjectArchiveTest, ListOfObjectsRoundTripsWithSharedReferences)
{
    CArchiveTestItem a(1), b(2);
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&b);
    // The cast picks the overload that adds one element; a bare nullptr would also fit the one
    // that takes a list.
    list.AddTail(static_cast<CObject*>(nullptr));
    const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    // Classes and objects share one numbering that starts at 1, with 0 kept for null. The class
    // gets 1, a gets 2 and b gets 3. The first object brings the tag FFFF, the schema, the name
    // length and the name; b refers to the class as 0x8000 | 1; the repeated b is just its index
    // 3.
    const Bytes expected = {4,    0,                      // count
                            0xFF, 0xFF, 3,   0,   16,  0, // new class
                            'C',  'A',  'r', 'c', 'h', 'i', 'v', 'e', 'T', 'e',
                            's',  't',  'I', 't', 'e', 'm', 1,   0,   0,   0, // a
                            0x01, 0x80, 2,   0,   0,   0,                     // class 1, b
                            3,    0,                                          // b again
                            0,    0};                                         // null
    EXPECT_EQ(bytes, expected);

    CObList loaded;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    ASSERT_EQ(loaded.GetCount(), 4);
    POSITION pos = loaded.GetHeadPosition();
    CObject* p1 = loaded.GetNext(pos);
    CObject* p2 = loaded.GetNext(pos);
    CObject* p3 = loaded.GetNext(pos);
    CObject* p4 = loaded.GetNext(pos);
    // Fatal, because the casts below rely on the object being of this class.
    ASSERT_TRUE(p1 && p1->IsKindOf(RUNTIME_CLASS(CArchiveTestItem)));
    EXPECT_EQ(static_cast<CArchiveTestItem*>(p1)->m_n, 1);
    EXPECT_EQ(static_cast<CArchiveTestItem*>(p2)->m_n, 2);
    // The repeated reference must give the same object, not an equal copy.
    EXPECT_EQ(p2, p3);
    EXPECT_EQ(p4, nullptr);
    DeleteAll(loaded);
}

TEST(ObjectArchiveTest, BadClassesSchemasAndReferences)
{
    auto load = [](const Bytes& bytes) {
        return Load(bytes, [](CArchive& ar) {
            CArchiveTestItem* p = nullptr;
            ar >> p;
            // Runs only after a load that succeeded; an exception leaves the callback before this
            // line.
            delete p;
        });
    };
    const Bytes name = {'C', 'A', 'r', 'c', 'h', 'i', 'v', 'e',
                        'T', 'e', 's', 't', 'I', 't', 'e', 'm'};
    // The well-formed case comes first: the same bytes with schema 4 instead of 3 must then fail
    // for the schema alone.
    EXPECT_EQ(load(Concat({{0xFF, 0xFF, 3, 0, 16, 0}, name, {5, 0, 0, 0}})), -1);
    EXPECT_EQ(load(Concat({{0xFF, 0xFF, 4, 0, 16, 0}, name, {5, 0, 0, 0}})),
              CArchiveException::badSchema);
    EXPECT_EQ(load({0xFF, 0xFF, 0, 0, 5, 0, 'N', 'o', 'p', 'e', '!'}), CArchiveException::badClass);
    // The name length reads as 255 with a single character behind it. The cause is badClass and
    // not endOfFile, so the length is refused before the name is read.
    EXPECT_EQ(load({0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 'C'}), CArchiveException::badClass); // long name
    EXPECT_EQ(load({0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 'C', 'O', 'b', 'j', 'e', 'c', 't'}),
              CArchiveException::badClass);                     // not of the requested kind
    // The high bit marks a class reference, so this asks for class 5, and the next case without
    // the bit asks for object 5. Nothing has been numbered yet in either stream.
    EXPECT_EQ(load({0x05, 0x80}), CArchiveException::badIndex); // class index never loaded
    EXPECT_EQ(load({0x05, 0x00}), CArchiveException::badIndex); // object index never loaded
    // The class is accepted and the object's int is cut to two bytes, so this failure happens
    // inside the object's own Serialize.
    EXPECT_EQ(load(Concat({{0xFF, 0xFF, 3, 0, 16, 0}, name, {5, 0}})),
              CArchiveException::endOfFile);
}

class CArchiveTestVersioned : public CObject
{
    DECLARE_SERIAL(CArchiveTestVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        // Stores no data of its own, so its archive form is the class header alone and a test can
        // write it by hand with any schema.
        if (ar.IsLoading())
            m_nSchemaSeen = ar.GetObjectSchema();
    }
    UINT m_nSchemaSeen = 0;
};
// The flag lets a stream with the older schema 1 load; without it, a differing schema is refused,
// as with CArchiveTestItem. The flag is not part of the stored number, which the test below reads
// as 2.
IMPLEMENT_SERIAL(CArchiveTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CArchiveTestPlain : public CObject
{
    DECLARE_DYNCREATE(CArchiveTestPlain)
};
IMPLEMENT_DYNCREATE(CArchiveTestPlain, CObject)

TEST(ObjectArchiveTest, VersionableSchemasAndClassesWithoutOne)
{
    // An older schema loads into a versionable class, which learns which schema it reads.
    const Bytes name = {'C', 'A', 'r', 'c', 'h', 'i', 'v', 'e', 'T', 'e', 's',
                        't', 'V', 'e', 'r', 's', 'i', 'o', 'n', 'e', 'd'};
    CObject* p = nullptr;
    EXPECT_EQ(Load(Concat({{0xFF, 0xFF, 1, 0, 21, 0}, name}), [&](CArchive& ar) { ar >> p; }), -1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<CArchiveTestVersioned*>(p)->m_nSchemaSeen, 1u);
    delete p;
    CArchiveTestVersioned v;
    // Index 2 is the low byte of the schema, right after the two-byte new-class tag.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << &v; })[2], 2); // stored with its own schema

    // A class with dynamic creation only has no archive form.
    CArchiveTestPlain plain;
    int cause = -1;
    try {
        Store([&](CArchive& ar) { ar << &plain; });
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    const Bytes plainName = {'C', 'A', 'r', 'c', 'h', 'i', 'v', 'e', 'T',
                             'e', 's', 't', 'P', 'l', 'a', 'i', 'n'};
    // Loading refuses the class too, although the stream gives its exact name.
    EXPECT_EQ(
        Load(Concat({{0xFF, 0xFF, 0xFF, 0xFF, 17, 0}, plainName}), [&](CArchive& ar) { ar >> p; }),
        CArchiveException::badClass);
}

// Counts its live instances, so a test sees every object a failed load left behind.
class CArchiveTestCounted : public CObject
{
    DECLARE_SERIAL(CArchiveTestCounted)
public:
    // The count includes instances that a test holds itself, so tests compare it with a value
    // taken beforehand and not with zero.
    CArchiveTestCounted() { ++s_nLive; }
    ~CArchiveTestCounted() override { --s_nLive; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    int m_n = 0;
    static int s_nLive;
};
IMPLEMENT_SERIAL(CArchiveTestCounted, CObject, 1)
int CArchiveTestCounted::s_nLive = 0;

// A list whose only element is a list, `depth` lists deep, holding `innermost`.
CObList* NewNestedLists(int depth, CObject* innermost)
{
    // The loop starts at 1 because the top list is the first level: a depth of 3 gives a list in a
    // list in a list. The lists are on the heap and the caller frees them, with DeleteNested for
    // example.
    CObList* top = new CObList;
    CObList* p = top;
    for (int i = 1; i < depth; ++i) {
        CObList* inner = new CObList;
        p->AddTail(static_cast<CObject*>(inner)); // as an element, not its elements
        p = inner;
    }
    if (innermost != nullptr)
        p->AddTail(innermost);
    return top;
}

// Frees a chain made by NewNestedLists in a loop, so the depth costs no stack. It follows the head
// element only, which fits lists with at most one element. The head is fetched before its list is
// deleted; an element that is not a list is deleted as well and ends the chain.
void DeleteNested(CObList* p)
{
    while (p != nullptr) {
        CObject* next = p->IsEmpty() ? nullptr : p->GetHead();
        delete p;
        p = (next != nullptr && next->IsKindOf(RUNTIME_CLASS(CObList)))
                ? static_cast<CObList*>(next)
                : (delete next, nullptr);
    }
}

// Every object reachable from a loaded list, once, deleted without recursion.
void DeleteReachable(CObList& list)
{
    // Objects are collected first and deleted afterwards, because the walk still reads lists it
    // has already met. The record of seen objects keeps a shared object from being deleted twice
    // and stops the walk when a list contains itself. The list passed in is only emptied, not
    // deleted.
    std::vector<CObject*> seen;
    std::vector<CObject*> pending;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        pending.push_back(list.GetNext(pos));
    while (!pending.empty()) {
        CObject* p = pending.back();
        pending.pop_back();
        if (p == nullptr || std::find(seen.begin(), seen.end(), p) != seen.end())
            continue;
        seen.push_back(p);
        if (p->IsKindOf(RUNTIME_CLASS(CObList))) {
            const CObList* l = static_cast<const CObList*>(p);
            for (POSITION pos = l->GetHeadPosition(); pos != nullptr;)
                pending.push_back(l->GetNext(pos));
        }
    }
    for (CObject* p : seen)
        delete p;
    list.RemoveAll();
}

TEST(ObjectArchiveTest, NestingIsBoundedWhenStoringAndLoading)
{
    const int limit = CArchive::kMaxObjectDepth;
    // The outer list is serialized by a direct call and doesn't count as a level. With exactly the
    // limit below it storing works, and one more list gives genericException.
    struct
    {
        int levels; // nested lists below the list that is serialized
        int cause;
    } cases[] = {{limit, -1}, {limit + 1, CArchiveException::genericException}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        CObList root;
        CObList* nested = NewNestedLists(c.levels, nullptr);
        root.AddTail(static_cast<CObject*>(nested));
        int cause = -1;
        try {
            Store([&](CArchive& ar) { root.Serialize(ar); });
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause);
        DeleteNested(nested);
    }

    // The same forms written by hand, down to 100,000 levels (400 KB): a list of one list,
    // each further list a class reference and a count of one.
    auto nestedForm = [](int levels) {
        // The first bytes are the outer count 1 and the full class header of the first nested
        // list. Each pass then adds that list's count of 1 and a reference 0x8001 to the class,
        // which was numbered first. Two levels make 15 + 4 + 2 = 21 bytes.
        Bytes b = {1, 0, 0xFF, 0xFF, 0, 0, 7, 0, 'C', 'O', 'b', 'L', 'i', 's', 't'};
        for (int i = 1; i < levels; ++i) {
            b.insert(b.end(), {1, 0, 0x01, 0x80});
        }
        b.insert(b.end(), {0, 0}); // the innermost list is empty
        return b;
    };
    // The last size is there to show that the load stops at its limit and does not recurse as deep
    // as the data asks.
    for (const int levels : {limit, limit + 1, 100000}) {
        SCOPED_TRACE(levels);
        CObList loaded;
        const int cause = Load(nestedForm(levels), [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(cause, levels <= limit ? -1 : CArchiveException::genericException);
        EXPECT_EQ(loaded.GetCount(), levels <= limit ? 1 : 0);
        DeleteReachable(loaded);
    }
}

// A list holding objects, a list that holds a string array, an object, a repeat of the first
// object and itself, and a null: cut at every byte, the load fails, the list it was loading
// into is as before, and every object the load created is gone.
TEST(ObjectArchiveTest, ListLoadFailingPartWayLeavesNothingBehind)
{
    CArchiveTestCounted first, second;
    first.m_n = 1;
    second.m_n = 2;
    CStringArray strings;
    strings.Add("alpha");
    strings.Add("beta");
    CObList inner;
    inner.AddTail(&strings);
    inner.AddTail(&second);
    inner.AddTail(&first);
    // The list contains itself, so on loading it must have its number before its elements are
    // read; otherwise this reference would point to nothing yet known.
    inner.AddTail(static_cast<CObject*>(&inner));
    CObList outer;
    outer.AddTail(&first);
    outer.AddTail(static_cast<CObject*>(&inner));
    outer.AddTail(static_cast<CObject*>(nullptr));
    outer.AddTail(&second);
    const Bytes bytes = Store([&](CArchive& ar) { outer.Serialize(ar); });
    // Taken before kept exists, which is why the checks below expect live + 1.
    const int live = CArchiveTestCounted::s_nLive;

    CArchiveTestCounted kept;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        CObList loaded;
        // An element already in the list shows whether a failed load replaces or drops the old
        // content.
        loaded.AddTail(&kept);
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        const int cause = Load(part, [&](CArchive& ar) { loaded.Serialize(ar); });
        // Which cause appears depends on where the cut falls: a read may run out of bytes, or a
        // count may no longer fit the bytes behind it.
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badIndex)
            << cause;
        ASSERT_EQ(loaded.GetCount(), 1);
        EXPECT_EQ(loaded.GetHead(), &kept);
        EXPECT_EQ(CArchiveTestCounted::s_nLive, live + 1);
    }

    CObList loaded;
    ASSERT_EQ(Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    ASSERT_EQ(loaded.GetCount(), 4);
    POSITION pos = loaded.GetHeadPosition();
    CObject* a = loaded.GetNext(pos);
    CObList* l = static_cast<CObList*>(loaded.GetNext(pos));
    ASSERT_TRUE(l->IsKindOf(RUNTIME_CLASS(CObList)));
    ASSERT_EQ(l->GetCount(), 4);
    EXPECT_EQ(l->GetAt(l->FindIndex(1)), loaded.GetTail()); // the second object, shared
    EXPECT_EQ(l->GetAt(l->FindIndex(2)), a);                // the first, shared
    EXPECT_EQ(l->GetTail(), l);
    // The shared objects and the list that holds itself rule out deleting element by element.
    // Afterwards the live count must be back at its earlier value, so the load made no further
    // objects.
    DeleteReachable(loaded);
    EXPECT_EQ(CArchiveTestCounted::s_nLive, live + 1);
}

TEST(ArrayArchiveTest, StringArrayLoadFailingPartWayKeepsTheOldStrings)
{
    CStringArray source;
    for (const char* s : {"one", "", "three hundred", "x"})
        source.Add(s);
    const Bytes bytes = Store([&](CArchive& ar) { source.Serialize(ar); });
    // The full form has 2 + 4 + 1 + 14 + 2 = 23 bytes. The last cut, at 22, fails in the fourth
    // string after three were read, so even then none of the new strings may show up in the array.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        CStringArray a;
        // Sets a grow-by of 7 while the array is empty; the successful load at the end must leave
        // that setting as it was.
        a.SetSize(0, 7);
        a.Add("old");
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_NE(Load(part, [&](CArchive& ar) { a.Serialize(ar); }), -1);
        ASSERT_EQ(a.GetSize(), 1);
        EXPECT_EQ(a[0], "old");
    }
    CStringArray a;
    a.SetSize(0, 7);
    a.Add("old");
    ASSERT_EQ(Load(bytes, [&](CArchive& ar) { a.Serialize(ar); }), -1);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[2], "three hundred");
    EXPECT_EQ(a.GetGrowBy(), 7);
}

TEST(ArchiveTextTest, ReadStringSplitsLines)
{
    // Covers both line ends, CR LF and a bare LF, an empty line between them and a last line
    // without an end. An empty line still returns true, so a reader has to go by the return value,
    // not by empty text, to find the end.
    const Bytes text = {'a', 'b', '\r', '\n', '\n', 'c'};
    EXPECT_EQ(Load(text,
                   [](CArchive& ar) {
                       CString line;
                       EXPECT_TRUE(ar.ReadString(line));
                       EXPECT_EQ(line, "ab");
                       EXPECT_TRUE(ar.ReadString(line));
                       EXPECT_EQ(line, "");
                       EXPECT_TRUE(ar.ReadString(line));
                       EXPECT_EQ(line, "c");
                       EXPECT_FALSE(ar.ReadString(line));
                   }),
              -1);
}

} // namespace
