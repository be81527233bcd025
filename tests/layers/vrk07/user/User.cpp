// the internals it is declared to build on, and a standard header
#include <vector>
#include <vrk07/low/detail/Engine.h>
