#pragma once

#include "contexttransport.h"
#include "libmodbusops.h"

// A transport whose protocol context is one of the protocol library's own (RTU or TCP).
class CORVANE_EXPORT LibModbusTransport : public ContextTransport<LibModbusOps>
{
public:
    LibModbusTransport() = default;
    ~LibModbusTransport() override;
};
