#include "freeport.h"

#include <QHostAddress>
#include <QTcpServer>

int freeTcpPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return -1;
    return probe.serverPort();
}
