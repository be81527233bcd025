/*
 * Supplies the runtime class data that lets archives store and recreate CDWordArray, with schema
 * 0.
 */
#include <vrk07/platform/core/DWordArray.h>

IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
