// Every public class of the library.
#pragma once

#include <vrk07/platform/core/String.h>
