#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/String.h>

#include <gtest/gtest.h>

namespace {

// Counts its deletions, so a test sees whether an exception was freed once, never or twice.
class CCountedException : public CException
{
public:
    explicit CCountedException(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CCountedException() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

enum class Caught
{
    None,
    Memory,
    Archive,
    Any
};

// Throws what pfnThrow throws (handlers match the thrown pointer's static type) inside TRY and
// reports which handler took it.
template <class Thrower> Caught Dispatch(Thrower pfnThrow)
{
    Caught caught = Caught::None;
    TRY
    {
        pfnThrow();
    }
    CATCH(CMemoryException, e)
    {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        caught = Caught::Memory;
    }
    AND_CATCH(CArchiveException, e)
    {
        EXPECT_EQ(e->m_cause, CArchiveException::badIndex);
        caught = Caught::Archive;
    }
    AND_CATCH_ALL(e)
    {
        EXPECT_NE(e, nullptr);
        caught = Caught::Any;
    }
    END_CATCH_ALL
    return caught;
}

TEST(ExceptionMacroTest, HandlersMatchByClassAndTheConstructFreesWhatItCaught)
{
    int deleted = 0;
    EXPECT_EQ(Dispatch([] {}), Caught::None);
    EXPECT_EQ(Dispatch([] { AfxThrowMemoryException(); }), Caught::Memory);
    EXPECT_EQ(Dispatch([] { AfxThrowArchiveException(CArchiveException::badIndex); }),
              Caught::Archive);
    EXPECT_EQ(Dispatch([&] { THROW(new CCountedException(&deleted)); }), Caught::Any);
    EXPECT_EQ(deleted, 1);

    // A static exception (auto-delete off) is caught and left alone.
    static CMemoryException reserve(FALSE);
    EXPECT_EQ(Dispatch([] { THROW(&reserve); }), Caught::Memory);
    EXPECT_FALSE(reserve.m_bAutoDelete);
}

TEST(ExceptionMacroTest, HandlerDeletingItselfOrThrowingOnFreesExactlyOnce)
{
    int deleted = 0;
    TRY
    {
        THROW(new CCountedException(&deleted));
    }
    CATCH(CException, e)
    {
        e->Delete(); // classic handlers often do this too: no second deletion at the end
    }
    END_CATCH
    EXPECT_EQ(deleted, 1);

    deleted = 0;
    CException* pOuter = nullptr;
    try {
        TRY
        {
            THROW(new CCountedException(&deleted));
        }
        CATCH_ALL(e)
        {
            THROW_LAST();
        }
        END_CATCH_ALL
    } catch (CException* e) {
        pOuter = e;
    }
    ASSERT_NE(pOuter, nullptr);
    EXPECT_EQ(deleted, 0); // still alive for the outer handler
    pOuter->Delete();
    EXPECT_EQ(deleted, 1);

    // A handler that throws another exception still frees the one it caught, and nested
    // constructs keep their own exceptions apart.
    int deletedInner = 0;
    deleted = 0;
    Caught outer = Caught::None;
    TRY{TRY{THROW(new CCountedException(&deletedInner));
}
CATCH_ALL(e)
{
    THROW(new CCountedException(&deleted));
}
END_CATCH_ALL
} // namespace
CATCH_ALL(e)
{
    EXPECT_EQ(deletedInner, 1);
    EXPECT_EQ(deleted, 0);
    outer = Caught::Any;
}
END_CATCH_ALL
EXPECT_EQ(outer, Caught::Any);
EXPECT_EQ(deleted, 1);
}

TEST(ExceptionMacroTest, DiagnosticMacrosCompileAndOnlyVerifyEvaluates)
{
    int evaluated = 0;
    auto touch = [&] { return ++evaluated > 0; };
    ASSERT(touch());
    ASSERT_VALID(&evaluated);
    VERIFY(touch());
    const CString name("x");
    TRACE("%s %d\n", name, evaluated);
    TRACE0("plain\n");
    TRACE2("%s %d\n", name, 1);
    EXPECT_EQ(evaluated, 1);
    int* p = DEBUG_NEW int(3);
    EXPECT_EQ(*p, 3);
    delete p;
}

} // namespace
