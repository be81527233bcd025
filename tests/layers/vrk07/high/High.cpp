// a layer beside it and the internals of the one below: two faults
#include <vrk07/high/High.h>
#include <vrk07/side/Side.h>
#include <vrk07/low/detail/Engine.h>
