#pragma once

#include "connectparam.h"

#include <QMetaType>
#include <QString>

class CORVANE_EXPORT TCPConnectParam : public ConnectParam
{
public:
    QString ip;
    int port = 502;
    int timeout = 3000; // response timeout in milliseconds
};

Q_DECLARE_METATYPE(TCPConnectParam)
