// A program outside the tree that uses the installed headers and library.
#include <vrk07/vrk07.h>

#include <cstdio>

int main()
{
    CString s;
    s.Format("%d-%s", 7, "ok");
    if (s != "7-ok")
        return 1;
    std::puts("vrk07 consumer ok");
    return 0;
}
