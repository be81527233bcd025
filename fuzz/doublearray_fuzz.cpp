// Loads a CDoubleArray from arbitrary bytes: a bad archive may only throw, and
// a throw must leave the array as it was.
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/MemFile.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CDoubleArray array;
    array.Add(1.0);
    try {
        array.Serialize(ar);
        (void)array.Sum();
    } catch (CException* e) {
        e->Delete();
        if (array.GetSize() != 1 || array[0] != 1.0) {
            std::abort();
        }
    }
    return 0;
}
