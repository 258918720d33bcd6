/*
 * Provides the virtual destructor through which derived transport parameters can be deleted by
 * base pointer.
 */
#include "connectparam.h"

ConnectParam::~ConnectParam() = default;
