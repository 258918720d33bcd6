#pragma once

#include <QList>
#include <QString>

// The mbpoll program as an independent Modbus master: it reads and writes the
// device's registers at protocol addresses without any of our code in the way.
class Mbpoll
{
public:
    Mbpoll() = delete;

    static bool available();
    // Writes values from addr (function 06 for one value, 16 for more).
    static bool write(int port, int id, int addr, const QList<int> &values);
    // count registers from addr; empty on any failure.
    static QList<int> read(int port, int id, int addr, int count);
    // The same over Modbus RTU on a serial line (115200 8N1).
    static bool writeRtu(const QString &tty, int id, int addr, const QList<int> &values);
    static QList<int> readRtu(const QString &tty, int id, int addr, int count);
};
