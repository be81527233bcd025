/*
 * Keeps memory blocks in a map keyed by their own address and runs the clipboard calls over them
 * and one shared open and owner state. The text itself is held by vrk::ui::Clipboard:
 * SetClipboardData copies a block's text there, and GetClipboardData builds a fresh block from it.
 * At most one block belongs to the clipboard, until another replaces it or EmptyClipboard drops
 * it.
 */
#include <vrk07/platform/ui/ClipboardApi.h>

#include <vrk07/platform/ui/Clipboard.h>
#include <vrk07/platform/ui/Msg.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct Block
{
    std::vector<char> bytes;
    int locks = 0;
};

constexpr size_t kMaxBlock = size_t(1) << 30;

std::map<HGLOBAL, std::unique_ptr<Block>>& Blocks()
{
    // Allocated once and not deleted, so blocks stay valid while other statics are destroyed at
    // exit.
    static auto* m = new std::map<HGLOBAL, std::unique_ptr<Block>>;
    return *m;
}

struct ClipState
{
    bool open = false;
    HWND owner = nullptr;
    HGLOBAL text = nullptr; // the block last given or lent for CF_TEXT
};

ClipState& Clip()
{
    static ClipState s;
    return s;
}

Block* Find(HGLOBAL h)
{
    auto it = Blocks().find(h);
    return it == Blocks().end() ? nullptr : it->second.get();
}

void DropText()
{
    ClipState& c = Clip();
    if (c.text) {
        Blocks().erase(c.text);
        c.text = nullptr;
    }
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes)
{
    (void)uFlags; // every block is zeroed and stays where it is
    if (dwBytes > kMaxBlock)
        return nullptr;
    auto b = std::make_unique<Block>();
    try {
        // A zero-byte request still gets one byte, so data() is a real address to use as the key;
        // GlobalSize then reports 1.
        b->bytes.assign(dwBytes == 0 ? 1 : dwBytes, '\0');
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    HGLOBAL h = b->bytes.data();
    Blocks()[h] = std::move(b);
    return h;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    Block* b = Find(hMem);
    if (!b)
        return nullptr;
    ++b->locks;
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    Block* b = Find(hMem);
    if (!b || b->locks == 0)
        return FALSE;
    // TRUE means still locked: after two locks, the first unlock gives TRUE and the second FALSE.
    return --b->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL hMem)
{
    Block* b = Find(hMem);
    return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    if (!hMem)
        return nullptr;
    if (hMem == Clip().text)
        return hMem; // the clipboard's own block: not the caller's to free
    return Blocks().erase(hMem) ? nullptr : hMem;
}

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipState& c = Clip();
    // The same owner may open it again; one CloseClipboard still closes it.
    if (c.open && c.owner != hWndNewOwner)
        return FALSE;
    if (hWndNewOwner && !::IsWindow(hWndNewOwner))
        return FALSE;
    c.open = true;
    c.owner = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipState& c = Clip();
    if (!c.open)
        return FALSE;
    // The text block is kept, so a lent handle outlives the closing.
    c.open = false;
    c.owner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!Clip().open)
        return FALSE;
    DropText();
    vrk::ui::Clipboard::SetText("");
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (!Clip().open || uFormat != CF_TEXT)
        return nullptr;
    Block* b = Find(hMem);
    if (!b)
        return nullptr;
    // The text ends at the first terminator, or at the block's end.
    const char* p = b->bytes.data();
    size_t n = strnlen(p, b->bytes.size());
    vrk::ui::Clipboard::SetText(std::string_view(p, n));
    // Setting the same block again must not free it.
    if (Clip().text != hMem)
        DropText();
    Clip().text = hMem;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!Clip().open || uFormat != CF_TEXT || !vrk::ui::Clipboard::HasText())
        return nullptr;
    std::string text = vrk::ui::Clipboard::GetText();
    // This frees the block lent before, so its handle and pointers end here.
    DropText();
    HGLOBAL h = GlobalAlloc(GHND, text.size() + 1);
    if (!h)
        return nullptr;
    std::memcpy(Find(h)->bytes.data(), text.c_str(), text.size() + 1);
    Clip().text = h;
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return format == CF_TEXT && vrk::ui::Clipboard::HasText() ? TRUE : FALSE;
}

HWND GetOpenClipboardWindow()
{
    return Clip().open ? Clip().owner : nullptr;
}
