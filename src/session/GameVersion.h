#pragma once

// The game's version, from the build; a replay plays only on the version that recorded it.
const char* GameVersion();
