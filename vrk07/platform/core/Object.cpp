/*
 * Keeps class descriptors in a linked registry and builds lookup by name, object creation and type
 * tests on them. Names are resolved through the registry, while type tests follow the separate
 * m_pBaseClass chain and need no registration. The registry holds plain pointers, so a descriptor
 * must be unregistered before its storage goes away.
 */
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/DumpContext.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/Object.h>

#include <cstring>
#include <new>

namespace {

// Head of the registry: an intrusive list through m_pNextClass. A plain pointer needs no
// construction, so registrations from any load order find it ready.
CRuntimeClass* g_pFirstClass = nullptr;

} // namespace

namespace vrk::core {

void RegisterClass(CRuntimeClass* pClass)
{
    if (pClass == nullptr)
        return;
    // Linking a listed class a second time would close the chain into a loop, and a search for an
    // absent name would never end.
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass) {
        if (p == pClass)
            return;
    }
    pClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pClass;
}

void UnregisterClass(CRuntimeClass* pClass)
{
    // Walks the links rather than the classes, so removing the first entry needs no special case.
    for (CRuntimeClass** pp = &g_pFirstClass; *pp != nullptr; pp = &(*pp)->m_pNextClass) {
        if (*pp == pClass) {
            *pp = pClass->m_pNextClass;
            pClass->m_pNextClass = nullptr;
            return;
        }
    }
}

} // namespace vrk::core

// Answers null when there is no creation function, or when it throws a CException* or
// std::bad_alloc; other exceptions pass through.
CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    try {
        return (*m_pfnCreateObject)();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (pBaseClass == nullptr)
        return FALSE;
    // Starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

// The match is exact, including case. Registration adds at the front, so of two classes with one
// name the later registered is found.
CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass) {
        if (p->m_lpszClassName != nullptr && std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

// The schema 0xFFFF is the value IsSerializable tests for, so a plain CObject reports that it
// cannot be serialized.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject),        0xFFFF, nullptr, nullptr,
                                       nullptr,   &CObject::_GetBaseClass};
static const vrk::core::ClassRegistration g_registerCObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive& /*ar*/) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const
{
    dc << "a " << GetRuntimeClass()->m_lpszClassName << "\n";
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
