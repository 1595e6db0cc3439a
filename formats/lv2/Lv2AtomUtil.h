// LV2's atom helpers and forge. The helpers' iteration macros write declarations that g++
// warns about; the warning is about the header, not about our use of it.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#pragma GCC diagnostic pop
