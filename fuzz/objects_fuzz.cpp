// Loads object archives of any nesting into a list that already holds an object: lists of
// lists, string and number arrays, grid cells, counted objects, back references, cycles.
// A failed load must leave the list as it was and must itself delete every object it
// created (the harness deletes nothing then, so LeakSanitizer reports what it left behind);
// a load that succeeds must store and load again to the same shape. Run with a large
// -max_len: the nesting bound is only reached by inputs of several kilobytes.
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/ObList.h>
#include <vrk07/platform/core/StringArray.h>

#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

// An object that counts its live instances, so a failed load that forgets one shows at once.
class CFuzzCounted : public CObject
{
    DECLARE_SERIAL(CFuzzCounted)
public:
    CFuzzCounted() { ++s_nLive; }
    ~CFuzzCounted() override { --s_nLive; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    int m_n = 0;
    static long s_nLive;
};

long CFuzzCounted::s_nLive = 0;

// Every object reachable from the list, once, without recursion.
std::vector<CObject*> Reachable(const CObList& list)
{
    std::vector<CObject*> found;
    std::unordered_set<CObject*> seen;
    std::vector<CObject*> pending;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        pending.push_back(list.GetNext(pos));
    while (!pending.empty()) {
        CObject* p = pending.back();
        pending.pop_back();
        if (p == nullptr || !seen.insert(p).second)
            continue;
        found.push_back(p);
        if (p->IsKindOf(RUNTIME_CLASS(CObList))) {
            const CObList* inner = static_cast<const CObList*>(p);
            for (POSITION pos = inner->GetHeadPosition(); pos != nullptr;)
                pending.push_back(inner->GetNext(pos));
        }
    }
    return found;
}

// Loads into `list`; true on success. A failure must leave the list at `count` elements.
bool Load(const BYTE* data, std::size_t size, CObList& list)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    const int count = list.GetCount();
    try {
        list.Serialize(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    if (list.GetCount() != count)
        std::abort(); // a failed load changed the list
    return false;
}

} // namespace

IMPLEMENT_SERIAL(CFuzzCounted, CObject, 1)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const long live = CFuzzCounted::s_nLive;
    CFuzzCounted kept;
    CObList list;
    list.AddTail(&kept);
    if (!Load(data, size, list)) {
        if (list.GetHead() != &kept || CFuzzCounted::s_nLive != live + 1)
            std::abort(); // a failed load left a counted object behind
        return 0;
    }
    list.RemoveHead();
    std::vector<CObject*> loaded = Reachable(list);

    // What loaded stores and loads again to as many objects.
    std::vector<BYTE> stored;
    bool storedOk = true;
    {
        CMemFile file;
        try {
            CArchive ar(&file, CArchive::store);
            list.Serialize(ar);
            ar.Close();
        } catch (CException* e) {
            e->Delete();
            storedOk = false; // deeper than an archive takes (back references may nest)
        }
        const BYTE* p = file.GetBuffer();
        stored.assign(p, p + file.GetLength());
    }
    if (storedOk) {
        CObList again;
        if (!Load(stored.data(), stored.size(), again))
            std::abort(); // the library cannot load what it stored
        std::vector<CObject*> reloaded = Reachable(again);
        if (reloaded.size() != loaded.size())
            std::abort();
        for (CObject* p : reloaded)
            delete p;
    }
    for (CObject* p : loaded)
        delete p;
    if (CFuzzCounted::s_nLive != live + 1)
        std::abort();
    return 0;
}
