// Loads arbitrary bytes through CMemFile and CArchive: values, counts, strings, arrays and
// object lists. The first byte picks what is read; the rest is the archive. Mode 0xFF uses
// the rest as a Format string instead. Every failure must be a clean CArchiveException (or a
// memory exception), never a read out of bounds, a leak or an oversized allocation.
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/DWordArray.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/ObList.h>
#include <vrk07/platform/core/StringArray.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every object reachable from the list, once (lists may hold lists, repeats and themselves).
void Collect(const CObList& list, std::vector<CObject*>& seen)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* p = list.GetNext(pos);
        if (p == nullptr || std::find(seen.begin(), seen.end(), p) != seen.end())
            continue;
        seen.push_back(p);
        if (p->IsKindOf(RUNTIME_CLASS(CObList)))
            Collect(*static_cast<CObList*>(p), seen);
    }
}

void DeleteAll(const CObList& list)
{
    std::vector<CObject*> seen;
    Collect(list, seen);
    for (CObject* p : seen)
        delete p;
}

void LoadList(CArchive& ar)
{
    CObList list;
    try {
        list.Serialize(ar);
    } catch (...) {
        DeleteAll(list); // what was loaded before the failure
        throw;
    }
    DeleteAll(list);
}

void Load(BYTE mode, CArchive& ar)
{
    switch (mode % 8) {
    case 0: {
        CArray<double, double> a;
        a.Serialize(ar);
        break;
    }
    case 1: {
        CStringArray a;
        a.Serialize(ar);
        break;
    }
    case 2: {
        CDWordArray a;
        a.Serialize(ar);
        break;
    }
    case 3: {
        CArray<CPoint, CPoint> a;
        a.Serialize(ar);
        break;
    }
    case 4:
        LoadList(ar);
        break;
    case 5: {
        CString s;
        while (ar.GetRemaining() > 0)
            ar >> s;
        break;
    }
    case 6: {
        for (;;) {
            const DWORD_PTR n = ar.ReadCount();
            ar.CheckCount(n, 4);
            int v;
            for (DWORD_PTR i = 0; i < n; ++i)
                ar >> v;
        }
    }
    default: {
        CString line;
        while (ar.ReadString(line)) {
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const BYTE mode = data[0];
    std::vector<BYTE> bytes(data + 1, data + size);
    if (mode == 0xFF) {
        const std::string format(bytes.begin(), bytes.end());
        CString s;
        s.Format(format.c_str(), 42, -1.5, "text", CString("cs"), 'c', 7u, nullptr);
        return 0;
    }
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        Load(mode, ar);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
