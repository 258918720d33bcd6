#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

// What a general-purpose table cell needs to pick its editor: the kind of editor, the
// allowed range as "min~max" and, for choice lists, the choices. The descriptive
// fields travel with the cell for the views that show them.
struct DataAttribute
{
    enum Kind {
        Kind_Spin = 0,
        Kind_Double = 1,
        Kind_Combo = 2,
        Kind_Text = 3,
    };

    QString name;
    QString address;
    QString type;
    QString unit;
    QString range;        // "min~max"
    QString defaultValue;
    QString description;
    int kind = Kind_Spin;
    QMap<QString, QVariant> options; // choice text -> stored value
};

Q_DECLARE_METATYPE(DataAttribute)
