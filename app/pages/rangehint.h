#pragma once

#include <QObject>

class QAbstractSpinBox;

// Makes the limits of every number field visible: hovering a field shows its range,
// and a keystroke that the field refuses because the number would leave the range
// shows the range at once, instead of the typed digit silently going missing.
// Installed once on the application; it only looks at events of spin boxes.
class RangeHint : public QObject
{
    Q_OBJECT

public:
    explicit RangeHint(QObject *parent = nullptr);

    // "Range: min to max" in the current language, or empty for a box without one.
    static QString rangeText(const QAbstractSpinBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool refusesKey(QAbstractSpinBox *box, const QString &typed);
};
