#pragma once

#include "registerencoding.h"

#include <QString>
#include <QVector>

// One entry of a parameter comparison: a named register, the words the device holds
// and the words of the other side (a parameter file, the device as it was found when
// the program connected, or the backup an update made). The comparison dialog, the
// command-line tool's diff and import, and the update's restore all use this one type.
struct ParameterDifference
{
    int region = 0;
    int address = 0;
    QString name;
    // The entry's key as the other side spells it ("0x0521"); the register table's key
    // when the other side is no file.
    QString entryKey;
    RegisterEncoding encoding = RegisterEncoding::U16;
    QVector<quint16> deviceWords;
    QVector<quint16> otherWords;
    // Why the register table refuses the device's or the other side's words; empty when
    // it takes them. Such a row is shown whether or not the words differ, and a refused
    // file value is never applied.
    QString deviceRefusal;
    QString otherRefusal;

    bool differs() const { return deviceWords != otherWords; }
    bool refused() const { return !deviceRefusal.isEmpty() || !otherRefusal.isEmpty(); }
    int count() const { return int(otherWords.size()); }
    // The register's name, or the entry key where no register of the table starts here.
    QString label() const { return name.isEmpty() ? entryKey : name; }
};
