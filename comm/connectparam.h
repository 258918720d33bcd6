#pragma once

#include "corvane_global.h"

// Base of the transport parameter objects; each transport owns one of its own kind.
class CORVANE_EXPORT ConnectParam
{
public:
    ConnectParam() = default;
    ConnectParam(const ConnectParam &) = default;
    ConnectParam &operator=(const ConnectParam &) = default;
    virtual ~ConnectParam();
};
