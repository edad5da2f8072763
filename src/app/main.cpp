#include "Entry.h"

int main() { return RunGame(nullptr); }
