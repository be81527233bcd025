#pragma once
// a back end that belongs to another layer: the fault
#include <cairo.h>
