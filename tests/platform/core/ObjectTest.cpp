/*
 * Checks the runtime class records that the declaration macros build, the lookup of classes by
 * name, and the exceptions thrown as pointers. Each test class uses a macro of a different
 * strength, and the tests read the difference from its record: whether it has a creation function,
 * which schema it carries and which base it points to. IsKindOf follows those base pointers, while
 * FromName and CreateObject go through the registry, where an entry lasts as long as its
 * registration object. Created objects belong to the caller, and caught exceptions must be
 * released with Delete.
 */
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/DWordArray.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Object.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Test classes: a dynamic base, a creatable derived class, a serializable grandchild.
class CTestShape : public CObject
{
    // This macro gives the class a record without a creation function, so it can be identified at
    // run time but not created by name.
    DECLARE_DYNAMIC(CTestShape)
public:
    CTestShape() = default;
};
IMPLEMENT_DYNAMIC(CTestShape, CObject)

class CTestCircle : public CTestShape
{
    DECLARE_DYNCREATE(CTestCircle)
protected:
    CTestCircle() = default; // dynamic creation reaches protected constructors

public:
    int m_nRadius = 5;
};
IMPLEMENT_DYNCREATE(CTestCircle, CTestShape)

class CTestRing : public CTestCircle
{
    DECLARE_SERIAL(CTestRing)
public:
    CTestRing() = default;
};
// The 2 is the schema number that ends up in m_wSchema.
IMPLEMENT_SERIAL(CTestRing, CTestCircle, 2)

// Classic code writes overriding functions as plain virtual ones and newer code marks them
// override; the declaration macros must compile warning-free (under -Werror) in both styles.
class CTestClassicStyle : public CObject
{
    DECLARE_SERIAL(CTestClassicStyle)
public:
    CTestClassicStyle() {}
    virtual ~CTestClassicStyle() {}
    virtual void Serialize(CArchive& ar) { CObject::Serialize(ar); }
};
IMPLEMENT_SERIAL(CTestClassicStyle, CObject, 1)

class CTestOverrideStyle : public CObject
{
    DECLARE_DYNCREATE(CTestOverrideStyle)
public:
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
IMPLEMENT_DYNCREATE(CTestOverrideStyle, CObject)

namespace {

TEST(RuntimeClassTest, RecordsCarryTheClassicFields)
{
    const CRuntimeClass* pClass = RUNTIME_CLASS(CTestRing);
    EXPECT_STREQ(pClass->m_lpszClassName, "CTestRing");
    EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CTestRing)));
    EXPECT_EQ(pClass->m_wSchema, 2u);
    EXPECT_NE(pClass->m_pfnCreateObject, nullptr);
    // The base is reachable through the stored pointer, the static member function and the
    // function pointer, and all three have to agree.
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CTestCircle));
    EXPECT_EQ(CTestRing::_GetBaseClass(), RUNTIME_CLASS(CTestCircle));
    ASSERT_NE(pClass->m_pfnGetBaseClass, nullptr);
    EXPECT_EQ(pClass->m_pfnGetBaseClass(), RUNTIME_CLASS(CTestCircle));
    ASSERT_NE(pClass->m_pfnGetBaseClass, nullptr);
    EXPECT_EQ(pClass->m_pfnGetBaseClass(), RUNTIME_CLASS(CTestCircle));
    // 0xFFFF is what m_wSchema holds for a class declared without the serial macro.
    EXPECT_EQ(RUNTIME_CLASS(CTestCircle)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->m_pfnCreateObject, nullptr);
    // CObject has no base record, which ends every walk up the chain.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClassTest, ClassesInEitherOverrideStyleGetTheirRecords)
{
    std::unique_ptr<CObject> classic(CRuntimeClass::CreateObject("CTestClassicStyle"));
    std::unique_ptr<CObject> marked(CRuntimeClass::CreateObject("CTestOverrideStyle"));
    ASSERT_NE(classic, nullptr);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(classic->GetRuntimeClass(), RUNTIME_CLASS(CTestClassicStyle));
    EXPECT_EQ(marked->GetRuntimeClass(), RUNTIME_CLASS(CTestOverrideStyle));
    EXPECT_TRUE(classic->IsSerializable());
    // Overriding Serialize does not make a class serializable; the macro used in its declaration
    // decides.
    EXPECT_FALSE(marked->IsSerializable());
}

TEST(RuntimeClassTest, IsKindOfFollowsTheBaseChain)
{
    CTestRing ring;
    // Asking through the base reference shows that the record comes from the object's real class,
    // not from the type of the reference.
    const CObject& o = ring;
    EXPECT_EQ(o.GetRuntimeClass(), RUNTIME_CLASS(CTestRing));
    EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CTestRing)));
    EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CTestCircle)));
    EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CTestShape)));
    EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(o.IsKindOf(RUNTIME_CLASS(CDWordArray)));
    EXPECT_FALSE(o.IsKindOf(nullptr));
    EXPECT_TRUE(o.IsSerializable());

    CTestShape shape;
    // The chain leads only upwards: a circle is a shape, but a shape is not a circle.
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CTestCircle)));
    EXPECT_FALSE(shape.IsSerializable());
    EXPECT_TRUE(RUNTIME_CLASS(CMemoryException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
}

TEST(RegistryTest, FindsAndCreatesClassesByName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CTestCircle"), RUNTIME_CLASS(CTestCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CDWordArray"), RUNTIME_CLASS(CDWordArray));
    EXPECT_EQ(CRuntimeClass::FromName("CArchiveException"), RUNTIME_CLASS(CArchiveException));
    EXPECT_EQ(CRuntimeClass::FromName("CTestcircle"), nullptr); // names compare exactly
    EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    CObject* p = CRuntimeClass::CreateObject("CTestCircle");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTestCircle));
    // The 5 comes from the member initializer, so it proves that the constructor ran.
    EXPECT_EQ(static_cast<CTestCircle*>(p)->m_nRadius, 5);
    delete p;
    // Creates from the record itself, with no lookup by name.
    p = RUNTIME_CLASS(CTestRing)->CreateObject();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CTestRing)));
    delete p;

    // No creation function, or no such class: null.
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CObject"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
}

// A creation function that fails as a constructor short of memory would, by throwing a pointer to
// a CMemoryException.
CObject* CreateNothing()
{
    throw new CMemoryException;
}

TEST(RegistryTest, RegistrationLastsAsLongAsItsOwner)
{
    // The registry hands out the address of this very record, so it is declared outside the block
    // and outlives its registration.
    CRuntimeClass record = {"CTransientClass",      8,       0xFFFF, &CreateNothing,
                            RUNTIME_CLASS(CObject), nullptr, nullptr};
    {
        vrk::core::ClassRegistration registration(&record);
        EXPECT_EQ(CRuntimeClass::FromName("CTransientClass"), &record);
        vrk::core::RegisterClass(&record); // twice: still one entry
        // A creation that runs out of memory gives null.
        EXPECT_EQ(CRuntimeClass::CreateObject("CTransientClass"), nullptr);
    }
    // The end of one owner removes the name although it was registered twice; a second entry would
    // still be found here.
    EXPECT_EQ(CRuntimeClass::FromName("CTransientClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTestCircle"), RUNTIME_CLASS(CTestCircle));
}

TEST(ExceptionTest, ThrownAsPointersWithCausesAndBoundedMessages)
{
    try {
        AfxThrowArchiveException(CArchiveException::badIndex, "data.bin");
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        EXPECT_EQ(static_cast<CArchiveException*>(e)->m_cause, CArchiveException::badIndex);
        char text[256];
        // Starts at 99 so that the 0 written by GetErrorMessage can be told from an untouched
        // variable.
        UINT help = 99;
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text, &help));
        EXPECT_EQ(help, 0u);
        EXPECT_NE(std::strstr(text, "data.bin"), nullptr);
        // The array has five bytes but the call is told of four, so the last one is a guard: three
        // characters and the terminator fit, and the 'x' at index 4 must stay.
        char tiny[5] = {'x', 'x', 'x', 'x', 'x'};
        e->GetErrorMessage(tiny, 4);
        EXPECT_EQ(std::strlen(tiny), 3u); // truncated and terminated inside the buffer
        EXPECT_EQ(tiny[4], 'x');
        EXPECT_FALSE(e->GetErrorMessage(nullptr, 10));
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        char text[64];
        e->GetErrorMessage(text, sizeof text);
        EXPECT_STREQ(text, "Out of memory.");
        e->Delete();
    }
    static_assert(CArchiveException::none == 0 && CArchiveException::genericException == 1 &&
                  CArchiveException::readOnly == 2 && CArchiveException::endOfFile == 3 &&
                  CArchiveException::writeOnly == 4 && CArchiveException::badIndex == 5 &&
                  CArchiveException::badClass == 6 && CArchiveException::badSchema == 7);
    // A static exception survives Delete.
    static CMemoryException reserve(FALSE);
    // Built with FALSE, the object is not freed by Delete. That is required for static storage,
    // and it is why the member can still be read on the next line.
    reserve.Delete();
    EXPECT_FALSE(reserve.m_bAutoDelete);
}

} // namespace
