/*
 * Hands out the version text the build defines as KIRITOU_VERSION.
 */
#include "GameVersion.h"

const char* GameVersion() { return KIRITOU_VERSION; }
