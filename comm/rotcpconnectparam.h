#pragma once

#include "connectparam.h"

#include <QMetaType>
#include <QString>

// Parameters of an RTU-over-TCP connection; the same meaning as TCPConnectParam.
class CORVANE_EXPORT ROTCPConnectParam : public ConnectParam
{
public:
    QString ip;
    int port = 502;
    int timeout = 3000; // response timeout in milliseconds
};

Q_DECLARE_METATYPE(ROTCPConnectParam)
