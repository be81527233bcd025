// CObject, the run-time class records and the class registry.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

class CObject;
class CArchive;
class CDumpContext;

// One record per class with run-time information. Records made by IMPLEMENT_DYNAMIC,
// IMPLEMENT_DYNCREATE and IMPLEMENT_SERIAL are registered while the library (or program) that
// holds them is loaded and unregistered when it is unloaded, so FromName finds exactly the
// classes that are present.
struct VRK07_API CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: dynamic creation only, no versioned archive schema
    CObject* (*m_pfnCreateObject)(); // null for classes that cannot be created dynamically
    CRuntimeClass* m_pBaseClass;     // null only for CObject

    // Registry link, owned by the registry.
    CRuntimeClass* m_pNextClass;
    // The base class through a function, as records of classes in a shared library give it
    // (the same record as m_pBaseClass; null in records built by hand).
    CRuntimeClass* (*m_pfnGetBaseClass)();

    // A new object of this class, or null when the class has no creation function or the
    // creation failed for lack of memory.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered record with this class name, or null (names compare exactly).
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    // A new object of the registered class with this name, or null.
    static CObject* CreateObject(LPCSTR lpszClassName);
};

namespace vrk::core {

// Adds a record to the registry (done by the IMPLEMENT_ macros at load). Adding a record twice
// keeps one entry; a later record with the same name as an earlier one hides it.
VRK07_API void RegisterClass(CRuntimeClass* pClass);
VRK07_API void UnregisterClass(CRuntimeClass* pClass);

// Registers a record while it exists: the IMPLEMENT_ macros put one of these at namespace scope
// beside the record, so it is constructed at load and destroyed at unload.
struct VRK07_API ClassRegistration
{
    // pfnGetBaseClass is not needed (the record holds its base); taking it keeps the function
    // used for classes declared in an unnamed namespace.
    explicit ClassRegistration(CRuntimeClass* pClass, CRuntimeClass* (*pfnGetBaseClass)() = nullptr)
        : m_pClass(pClass)
    {
        static_cast<void>(pfnGetBaseClass);
        RegisterClass(pClass);
    }
    ~ClassRegistration() { UnregisterClass(m_pClass); }
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;
    CRuntimeClass* m_pClass;
};

} // namespace vrk::core

class VRK07_API CObject
{
public:
    // Virtual operations in the classic slot order: GetRuntimeClass, destructor, Serialize,
    // AssertValid, Dump.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

protected:
    CObject() = default;

public:
    // Objects are not copied through the base: classes that copy define their own copying.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;
    static CRuntimeClass* _GetBaseClass() { return nullptr; }
};

// Added to an IMPLEMENT_SERIAL schema: objects stored with another schema load as well.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// The declaration macros are used both by classes that mark overriding functions with
// override and by classic code that writes plain virtual: GetRuntimeClass is declared the
// classic way, with the compilers' missing-override warnings silenced for that line only, so
// neither style of class gets an inconsistency warning from it.
#if defined(__clang__)
#define VRK07_OVERRIDE_WARNINGS_OFF                                                                \
    _Pragma("clang diagnostic push")                                                               \
        _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")                    \
            _Pragma("clang diagnostic ignored \"-Wsuggest-override\"")
#define VRK07_OVERRIDE_WARNINGS_ON _Pragma("clang diagnostic pop")
#elif defined(__GNUC__)
#define VRK07_OVERRIDE_WARNINGS_OFF                                                                \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wsuggest-override\"")
#define VRK07_OVERRIDE_WARNINGS_ON _Pragma("GCC diagnostic pop")
#else
#define VRK07_OVERRIDE_WARNINGS_OFF
#define VRK07_OVERRIDE_WARNINGS_ON
#endif

// Classic declaration macros, placed in the class body (they leave the access at public).
#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    static CRuntimeClass* _GetBaseClass();                                                         \
    VRK07_OVERRIDE_WARNINGS_OFF                                                                    \
    virtual CRuntimeClass* GetRuntimeClass() const;                                                \
    VRK07_OVERRIDE_WARNINGS_ON

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                 \
    DECLARE_DYNCREATE(class_name)                                                                  \
    friend VRK07_API CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define VRK07_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                 \
    CRuntimeClass class_name::class##class_name = {                                                \
        #class_name, sizeof(class_name),        wSchema, pfnNew, RUNTIME_CLASS(base_class_name),   \
        nullptr,     &class_name::_GetBaseClass};                                                  \
    CRuntimeClass* class_name::_GetBaseClass()                                                     \
    {                                                                                              \
        return RUNTIME_CLASS(base_class_name);                                                     \
    }                                                                                              \
    CRuntimeClass* class_name::GetRuntimeClass() const                                             \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }                                                                                              \
    static const ::vrk::core::ClassRegistration vrk07ClassRegistration##class_name(                \
        RUNTIME_CLASS(class_name), &class_name::_GetBaseClass);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    VRK07_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    VRK07_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// The source file that uses IMPLEMENT_SERIAL includes <vrk07/platform/core/Archive.h>.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb)                          \
    {                                                                                              \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                  \
        return ar;                                                                                 \
    }                                                                                              \
    VRK07_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)
