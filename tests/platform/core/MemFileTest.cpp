/*
 * Exercises the memory file and the disk file through their shared calls: write, seek, read and
 * length. The memory tests follow who owns the buffer: a block the file grows itself, a fixed
 * buffer from the caller, or a caller's buffer that is left behind once it is too small. The disk
 * tests work on a temporary file that they remove at the end. Failures arrive as exceptions thrown
 * by pointer, which the helper Thrown turns into text and deletes.
 */
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/Memory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The cause of the exception the call throws: "memory", "file:<cause>" or "none".
template <class F> std::string Thrown(F f)
{
    try {
        f();
    } catch (CMemoryException* e) {
        e->Delete();
        return "memory";
    } catch (CFileException* e) {
        // The cause is copied out first, because e is gone after Delete.
        const std::string cause = "file:" + std::to_string(e->m_cause);
        e->Delete();
        return cause;
    }
    return "none";
}

TEST(MemFileTest, GrowsInStepsAndReadsBack)
{
    CMemFile f(1024);
    std::string data(3000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    f.Write(data.data(), 1000);
    f.Write(data.data() + 1000, 2000);
    EXPECT_EQ(f.GetLength(), 3000u);
    // The buffer grows in whole steps of 1024, so 3000 bytes need three of them: 3072.
    EXPECT_EQ(f.GetBufferSize(), 3072u);
    EXPECT_EQ(f.GetPosition(), 3000u);

    f.SeekToBegin();
    std::string back(4000, 'x');
    EXPECT_EQ(f.Read(back.data(), 4000), 3000u); // stops at the end of the data
    EXPECT_EQ(back.substr(0, 3000), data);
    // The byte after the data is untouched, so a short read does not clear the rest of the target.
    EXPECT_EQ(back[3000], 'x');
    EXPECT_EQ(f.Read(back.data(), 10), 0u);
}

TEST(MemFileTest, SeekRulesAndGaps)
{
    CMemFile f;
    f.Write("abc", 3);
    EXPECT_EQ(f.Seek(-1, CFile::end), 2u);
    EXPECT_EQ(f.Seek(1, CFile::current), 3u);
    // Three bytes before the end is position 0, so -4 would land at -1. The failed seek leaves the
    // position where it was.
    EXPECT_EQ(Thrown([&] { f.Seek(-4, CFile::end); }),
              "file:" + std::to_string(CFileException::badSeek));
    EXPECT_EQ(f.GetPosition(), 3u);
    EXPECT_EQ(Thrown([&] { f.Seek(0, 7); }), "file:" + std::to_string(CFileException::badSeek));

    // Writing after seeking past the end fills the gap with zeros.
    f.Seek(6, CFile::begin);
    char nothing;
    // Seeking past the end does not lengthen the file by itself, so there is nothing to read at 6.
    EXPECT_EQ(f.Read(&nothing, 1), 0u);
    f.Write("z", 1);
    EXPECT_EQ(f.GetLength(), 7u);
    EXPECT_EQ(std::memcmp(f.GetBuffer(), "abc\0\0\0z", 7), 0);

    // Shortening also pulls the position back, from 7 to the new end at 2.
    f.SetLength(2);
    EXPECT_EQ(f.GetLength(), 2u);
    EXPECT_EQ(f.GetPosition(), 2u);
    // The regrown bytes must be cleared: the old 'c' at index 2 may not reappear.
    f.SetLength(4);
    EXPECT_EQ(std::memcmp(f.GetBuffer(), "ab\0\0", 4), 0);
}

TEST(MemFileTest, FixedCallerBufferNeverOverflows)
{
    BYTE buf[8] = {'0', '1', '2', '3', '4', '5', '6', '7'};
    BYTE guard[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // Without a grow step the buffer can never be replaced, so whatever needs more than 8 bytes
    // throws.
    CMemFile f(buf, 8);
    EXPECT_EQ(f.GetLength(), 8u); // the whole buffer is the file
    char back[9] = {};
    EXPECT_EQ(f.Read(back, 9), 8u);
    EXPECT_STREQ(back, "01234567");

    f.Seek(6, CFile::begin);
    // Position 6 plus 4 bytes would need 10. The write is refused as a whole, not cut to the two
    // bytes that fit.
    EXPECT_EQ(Thrown([&] { f.Write("abcd", 4); }), "memory");
    EXPECT_EQ(std::memcmp(buf, "01234567", 8), 0);
    f.SeekToBegin();
    f.Write("ab", 2);
    EXPECT_EQ(std::memcmp(buf, "ab234567", 8), 0);
    EXPECT_EQ(Thrown([&] { f.SetLength(9); }), "memory");
    EXPECT_EQ(guard[0], 0xAA);

    BYTE* detached = f.Detach();
    EXPECT_EQ(detached, buf);
    EXPECT_EQ(f.GetLength(), 0u);
}

TEST(MemFileTest, GrowingCallerBufferMovesToItsOwnBlock)
{
    BYTE buf[4] = {'w', 'x', 'y', 'z'};
    CMemFile f(buf, 4, 16);
    EXPECT_EQ(f.GetLength(), 0u); // with a grow step the file starts empty
    f.Write("ab", 2);
    EXPECT_EQ(f.GetBuffer(), buf);
    // 2 + 6 = 8 bytes exceed the caller's 4, so the file moves to a block of 4 + 16 = 20 bytes and
    // takes "ab" along.
    f.Write("cdefgh", 6);
    EXPECT_NE(f.GetBuffer(), buf);
    EXPECT_EQ(std::memcmp(buf, "abyz", 4), 0); // the caller's buffer is left as written
    EXPECT_EQ(f.GetBufferSize(), 20u);         // the old size plus whole grow steps
    BYTE* own = f.Detach();
    EXPECT_EQ(std::memcmp(own, "abcdefgh", 8), 0);
    std::free(own); // detached blocks are released with free()

    // After Detach the file grows a block of its own again.
    f.Write("q", 1);
    EXPECT_EQ(f.GetLength(), 1u);
    // Attaching without a grow step again makes the whole buffer the file's contents.
    f.Attach(buf, 4);
    EXPECT_EQ(f.GetLength(), 4u);
    EXPECT_EQ(f.GetBuffer(), buf);
}

TEST(MemFileTest, AllocationFailureLeavesTheFileAsItWas)
{
    // With a step of 4 the first write fills the buffer exactly, so one more byte forces the
    // allocation that is made to fail.
    CMemFile f(4);
    f.Write("abcd", 4);
    const BYTE* before = f.GetBuffer();
    vrk::core::FailNextAllocations(1);
    EXPECT_EQ(Thrown([&] { f.Write("e", 1); }), "memory");
    // Clears the failure hook so that later allocations are not refused.
    vrk::core::ResetAllocationFailures();
    EXPECT_EQ(f.GetLength(), 4u);
    EXPECT_EQ(f.GetBuffer(), before);
    EXPECT_EQ(std::memcmp(f.GetBuffer(), "abcd", 4), 0);
}

TEST(DiskFileTest, WriteReadAndErrors)
{
    char path[] = "/tmp/vrk07-core-fileXXXXXX";
    // mkstemp creates the file and fills in the X's; the descriptor is closed because CFile opens
    // by name.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("hello", 5);
        f.Close();
    }
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    EXPECT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(f.Seek(1, CFile::begin), 1u);
    char back[8] = {};
    EXPECT_EQ(f.Read(back, 8), 4u);
    EXPECT_STREQ(back, "ello");
    f.Close();
    std::remove(path);

    // Open reports failure by returning FALSE and filling in the error object, while the
    // constructor below throws.
    CFileException error;
    EXPECT_FALSE(f.Open("/nonexistent-dir/x", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(Thrown([] { CFile g("/nonexistent-dir/x", CFile::modeRead); }),
              "file:" + std::to_string(CFileException::fileNotFound));
}

TEST(DiskFileTest, ReadsAndWritesInterleaveAtTheCurrentPosition)
{
    char path[] = "/tmp/vrk07-core-fileXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    CFile f(path, CFile::modeCreate | CFile::modeReadWrite);
    f.Write("abcdef", 6);
    f.SeekToBegin();
    char back[8] = {};
    EXPECT_EQ(f.Read(back, 3), 3u);
    f.Write("XY", 2); // straight after a read: lands at position 3
    EXPECT_EQ(f.GetPosition(), 5u);
    EXPECT_EQ(f.Read(back, 1), 1u); // straight after a write: reads position 5
    EXPECT_EQ(back[0], 'f');
    f.SeekToBegin();
    // Clearing the buffer leaves a zero after the six bytes read, which the string comparison
    // needs.
    std::memset(back, 0, sizeof back);
    EXPECT_EQ(f.Read(back, 8), 6u);
    EXPECT_STREQ(back, "abcXYf");
    f.Close();
    std::remove(path);
}

} // namespace
