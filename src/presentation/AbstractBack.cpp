/*
 * Defines the virtual destructor out of line, giving the class's vtable one home.
 */
#include "presentation/AbstractBack.h"

AbstractBack::~AbstractBack() = default;
