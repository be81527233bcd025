// its own internals, quoted, and one layer up: the fault
#include "detail/Engine.h"
#include <vrk07/high/High.h>
#include <vrk07/low/Low.h>
