#include "libmodbustransport.h"

LibModbusTransport::~LibModbusTransport() = default;
