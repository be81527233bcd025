// a folder of no layer, through a relative path: the fault
#include "Side.h"
#include "../stray/Stray.h"
