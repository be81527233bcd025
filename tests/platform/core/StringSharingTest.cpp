// Copies of a CString share its characters until one of them changes: every writer must take
// characters of its own first, and the reference count must hold up across threads.
#include <vrk07/platform/core/String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(StringSharingTest, AWriteToACopyLeavesTheOriginal)
{
    struct Case
    {
        const char* what;
        std::function<void(CString&)> write;
        const char* expected;
    } cases[] = {
        {"SetAt", [](CString& s) { s.SetAt(1, 'X'); }, " X bC "},
        {"MakeUpper", [](CString& s) { s.MakeUpper(); }, " A BC "},
        {"MakeLower", [](CString& s) { s.MakeLower(); }, " a bc "},
        {"MakeReverse", [](CString& s) { s.MakeReverse(); }, " Cb a "},
        {"+= string", [](CString& s) { s += CString("z"); }, " a bC z"},
        {"+= text", [](CString& s) { s += "zz"; }, " a bC zz"},
        {"+= char", [](CString& s) { s += 'z'; }, " a bC z"},
        {"Replace char", [](CString& s) { s.Replace(' ', '_'); }, "_a_bC_"},
        {"Replace text", [](CString& s) { s.Replace("bC", "x"); }, " a x "},
        {"Remove", [](CString& s) { s.Remove(' '); }, "abC"},
        {"Insert char", [](CString& s) { s.Insert(0, 'q'); }, "q a bC "},
        {"Insert text", [](CString& s) { s.Insert(2, "qq"); }, " aqq bC "},
        {"Delete", [](CString& s) { s.Delete(0, 2); }, " bC "},
        {"Trim", [](CString& s) { s.Trim(); }, "a bC"},
        {"TrimLeft", [](CString& s) { s.TrimLeft(); }, "a bC "},
        {"TrimRight", [](CString& s) { s.TrimRight(); }, " a bC"},
        {"Format", [](CString& s) { s.Format("%d-%s", 7, "x"); }, "7-x"},
        {"AppendFormat", [](CString& s) { s.AppendFormat("%d", 7); }, " a bC 7"},
        {"assign text", [](CString& s) { s = "new"; }, "new"},
        {"assign char", [](CString& s) { s = 'c'; }, "c"},
        {"Empty", [](CString& s) { s.Empty(); }, ""},
        {"GetBuffer",
         [](CString& s) {
             char* p = s.GetBuffer(0);
             p[0] = '#';
             s.ReleaseBuffer();
         },
         "#a bC "},
        {"GetBufferSetLength",
         [](CString& s) {
             std::memcpy(s.GetBufferSetLength(2), "xy", 2);
             s.ReleaseBuffer();
         },
         "xy"},
        {"LockBuffer",
         [](CString& s) {
             s.LockBuffer()[0] = '#';
             s.UnlockBuffer();
         },
         "#a bC "},
    };
    for (const Case& c : cases) {
        const CString original = " a bC ";
        CString copy = original;
        EXPECT_EQ(copy.GetString(), original.GetString()) << c.what << ": a copy shares";
        c.write(copy);
        EXPECT_EQ(original, " a bC ") << c.what;
        EXPECT_EQ(copy, c.expected) << c.what;
        // And the other way round: a write to the original leaves the copy.
        CString original2 = " a bC ";
        const CString copy2 = original2;
        c.write(original2);
        EXPECT_EQ(copy2, " a bC ") << c.what;
        EXPECT_EQ(original2, c.expected) << c.what;
    }
}

TEST(StringSharingTest, SelfAssignmentAndSelfAppend)
{
    CString s = "ab";
    const CString& alias = s;
    s = alias;
    EXPECT_EQ(s, "ab");
    s = static_cast<LPCTSTR>(s);
    EXPECT_EQ(s, "ab");
    s += s;
    EXPECT_EQ(s, "abab");
    s += static_cast<LPCTSTR>(s) + 2; // the tail of its own text
    EXPECT_EQ(s, "ababab");
    // Doubling by itself again and again crosses many reallocations.
    CString d = "xy";
    std::string expected = "xy";
    for (int i = 0; i < 12; ++i) {
        const CString before = d; // shared while appending
        d += d;
        expected += expected;
        EXPECT_EQ(before.GetLength() * 2, d.GetLength());
    }
    EXPECT_EQ(d.view(), expected);
    // Assigning from the middle of its own shared text.
    CString t = "hello";
    const CString keep = t;
    t = static_cast<LPCTSTR>(t) + 3;
    EXPECT_EQ(t, "lo");
    EXPECT_EQ(keep, "hello");
}

TEST(StringSharingTest, BufferAccessOnASharedString)
{
    const CString original = "abc";
    CString s = original;
    char* p = s.GetBuffer(8);
    EXPECT_NE(p, original.GetString()) << "the buffer is the string's own";
    EXPECT_EQ(s.GetLength(), 8);
    std::memcpy(p, "xy\0zw", 5);
    s.ReleaseBuffer(-1); // up to the first '\0'
    EXPECT_EQ(s, "xy");
    EXPECT_EQ(original, "abc");
    s.GetBuffer(3);
    s.ReleaseBuffer(40); // beyond what was handed out: clamped
    EXPECT_EQ(s.GetLength(), 3);

    // A locked string is never shared: a copy taken while it is locked has its own characters.
    CString locked = "lock";
    char* q = locked.LockBuffer();
    const CString copy = locked;
    q[0] = 'L';
    EXPECT_EQ(locked, "Lock");
    EXPECT_EQ(copy, "lock");
    locked.UnlockBuffer();
    const CString shared = locked;
    EXPECT_EQ(shared.GetString(), locked.GetString());
}

TEST(StringSharingTest, EmptyStringsShareOneBufferThatNothingChanges)
{
    const CString a, b = "", c = CString("xyz").Mid(3);
    CString d = "x";
    d.Empty();
    EXPECT_EQ(a.GetString(), b.GetString());
    EXPECT_EQ(a.GetString(), c.GetString());
    EXPECT_EQ(a.GetString(), d.GetString());
    EXPECT_EQ(a.GetAllocLength(), 0);

    // Writers on an empty string never write into the shared buffer.
    CString e;
    char* p = e.GetBuffer(0);
    EXPECT_NE(p, a.GetString());
    p[0] = '\0';
    e.ReleaseBuffer();
    e.MakeUpper();
    e.SetAt(0, 'x');
    e += "";
    e.Trim();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_STREQ(a.GetString(), "");
    EXPECT_EQ(a.GetLength(), 0);
}

TEST(StringSharingTest, EmbeddedZerosSurviveCopiesAndEdits)
{
    const std::string_view bytes("a\0b", 3);
    CString s(bytes);
    const CString copy = s;
    EXPECT_EQ(copy.GetLength(), 3);
    EXPECT_EQ(copy.view(), bytes);
    EXPECT_EQ(s.Find('\0'), 1);
    s += 'c';
    EXPECT_EQ(s.view(), std::string_view("a\0bc", 4));
    EXPECT_FALSE(s == copy);
    EXPECT_EQ(copy.view(), bytes);
    s.GetBuffer(0);
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s, "a");
}

// Threads copying and dropping shares of one string: the count must neither free the
// characters early nor leak them (run under the address sanitizer).
TEST(StringSharingTest, SharesMadeAndDroppedInTwoThreads)
{
    const CString original = "shared between threads";
    auto work = [&original](char mark) {
        std::vector<CString> held;
        for (int i = 0; i < 20000; ++i) {
            held.push_back(original);
            if (i % 3 == 0)
                held.back().SetAt(0, mark); // a write takes its own copy
            if (held.size() > 64)
                held.erase(held.begin(), held.begin() + 32);
        }
        for (const CString& s : held)
            if (s[0] != 's' && s[0] != mark)
                return false;
        return true;
    };
    bool ok1 = false, ok2 = false;
    std::thread t1([&] { ok1 = work('1'); });
    std::thread t2([&] { ok2 = work('2'); });
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    EXPECT_EQ(original, "shared between threads");
}

TEST(StringSharingTest, LongStringsBuiltPieceByPiece)
{
    CString s;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const char ch = static_cast<char>('a' + i % 26);
        s += ch;
        expected += ch;
        if (i % 1000 == 0) {
            s += "--";
            expected += "--";
        }
    }
    EXPECT_EQ(s.view(), expected);
    s.FreeExtra();
    EXPECT_EQ(s.view(), expected);
    EXPECT_GE(s.GetAllocLength(), s.GetLength());
}

// The room a buffer has belongs to the buffer, not to the text in it: it survives shortening,
// is all usable, and is what the short-buffer class or the large allocation really gave.
TEST(StringSharingTest, AllocLengthIsTheBuffersRealRoom)
{
    for (const int len : {1, 7, 8, 15, 16, 200, 246, 247, 248, 255, 256, 300, 4096}) {
        SCOPED_TRACE(len);
        CString s(std::string(static_cast<std::size_t>(len), 'x'));
        const int room = s.GetAllocLength();
        EXPECT_GE(room, len);
        // Every byte of the room may be written (ASan checks the bounds).
        char* p = s.GetBuffer(room);
        std::memset(p, 'y', static_cast<std::size_t>(room));
        s.ReleaseBuffer(room);
        EXPECT_EQ(s.GetBuffer(0), p) << "the room held the text";
        EXPECT_EQ(s.GetAllocLength(), room);
        EXPECT_EQ(s.view(), std::string(static_cast<std::size_t>(room), 'y'));

        // Shortened in place, the room stays and refills without a new buffer.
        s.ReleaseBuffer(1);
        EXPECT_EQ(s.GetAllocLength(), room);
        s += CString(std::string(static_cast<std::size_t>(room - 1), 'z'));
        EXPECT_EQ(s.GetString(), p);
        EXPECT_EQ(s.GetLength(), room);
        EXPECT_EQ(s.GetAllocLength(), room);

        // A copy shares the buffer and its room; FreeExtra on a short text gives back the rest.
        CString copy = s;
        EXPECT_EQ(copy.GetAllocLength(), room);
        copy.Empty();
        s.ReleaseBuffer(1);
        s.FreeExtra();
        EXPECT_GE(s.GetAllocLength(), 1);
        EXPECT_LE(s.GetAllocLength(), 7);
        EXPECT_EQ(s, "y");
    }
    // A 7-byte text and its header fit the 16-byte class; an 8-byte one the 24-byte class.
    EXPECT_EQ(CString("12345.6").GetAllocLength(), 7);
    EXPECT_EQ(CString("12345.67").GetAllocLength(), 15);
}

} // namespace
