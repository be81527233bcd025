/*
 * Hands out message numbers by name: the first new name gets 0xC000, the next 0xC001.
 */
#include <vrk07/platform/ui/MessageMapMacros.h>

#include <map>
#include <string>

UINT RegisterWindowMessage(LPCTSTR lpString)
{
    // Never deleted, so it stays usable during program exit.
    static auto* names = new std::map<std::string, UINT>;
    if (!lpString || !*lpString)
        return 0;
    auto it = names->find(lpString);
    if (it != names->end())
        return it->second;
    if (names->size() >= 0x3FFF)
        return 0; // the range 0xC000..0xFFFF is full
    UINT id = 0xC000 + static_cast<UINT>(names->size());
    (*names)[lpString] = id;
    return id;
}
