/*
 * Reports the library's version to callers as a single integer.
 */
#include "platform/rw16convert/rw16convert.h"

int32_t RW16CONVERT_GETDLLVERSION() { return kRw16ConvertVersion; }
