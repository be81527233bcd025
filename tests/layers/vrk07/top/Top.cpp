// a layer two steps below, through high
#include <vrk07/high/High.h>
#include <vrk07/low/Low.h>
