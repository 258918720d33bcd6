#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

// One frame of a monitored bus, decoded for reading: who spoke to whom, which function,
// which registers, and for the gripper's registers their names with values scaled and
// their unit or meaning. Made by BusFrameDecoder; shown as a text line, a JSON object
// or a row of the window's bus view.
struct BusRow
{
    Q_DECLARE_TR_FUNCTIONS(BusRow)

public:
    enum Kind { Request, Reply, Exception, Garbled };
    enum Direction { Unknown, ToDevice, FromDevice };

    // One register (or multi-word value) of a request or reply.
    struct Value
    {
        int address = 0;
        QVector<quint16> words;
        bool named = false; // the register table knows it; else address and raw word
        QString name;       // in the current language
        QString scaled;     // the number with the register's scale applied ("25.00")
        QString unit;       // "mm"; empty without a unit
        QString meaning;    // a code's word or the set bits' names; empty without
        bool bits = false;  // a word of named bits (status, alarms), shown in hex
        // "Pos 1 = 25.00 mm", "Alarm Code A = 0x0080 → Over Temp", "0x0412 = 0x1234".
        QString text() const;
    };

    qint64 timeUs = 0;
    Kind kind = Garbled;
    Direction direction = Unknown;
    int id = -1;
    int function = -1;     // without the exception bit
    int address = -1;      // first register or bit; -1 when the function has none
    int count = 0;         // registers or bits
    QVector<quint16> values; // words read or written; for coils and inputs one per bit
    QList<Value> registers;
    int exceptionCode = 0;
    QString cause;         // garbled or exception: why, in the current language
    QString causeKey;      // the same as a fixed word ("bad_crc", "illegal_data_address")
    QByteArray bytes;      // the unit as it came
    qint64 replyUs = -1;   // a reply: time from the end of its request to its own end
    bool paired = false;   // a reply whose request was seen
    int transaction = -1;  // Modbus TCP

    bool isReply() const { return kind == Reply || kind == Exception; }
    // "read holding registers", "write single register", ...
    static QString functionName(int function);
    // The function as the row's verb: "read", "write", "read/write", "diagnostics".
    QString verb() const;
    // One line: "id 3 write Pos 1 = 25.00 mm"; without the time.
    QString text() const;
    // The JSON line's object; field names are documented in cli/README.md.
    QJsonObject json() const;
};
