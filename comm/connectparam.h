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

    // How often a request that got no answer or a reply with a bad CRC is sent again
    // before it counts as failed (0 to MaxRetries); exception replies are final.
    static constexpr int MaxRetries = 3;
    int retries = 0;
};
