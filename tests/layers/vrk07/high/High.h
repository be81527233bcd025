#pragma once
#include <vrk07/low/Low.h>
