/*
 * Gives commands an out-of-line virtual destructor, so they can be deleted through a base pointer.
 */
#include "commandbase.h"

CommandBase::~CommandBase() = default;
