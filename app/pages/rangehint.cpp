/*
 * Adds range hints to spin boxes by filtering tool tip and key events. eventFilter finds the spin
 * box behind the watched object, builds its range text, and then shows it as a tool tip or asks
 * refusesKey whether the key would make the number invalid. Key events are passed on either way,
 * so the box still does its own checking.
 */
#include "rangehint.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolTip>

namespace {

QAbstractSpinBox *spinBoxOf(QObject *watched)
{
    if (auto *box = qobject_cast<QAbstractSpinBox *>(watched))
        return box;
    // Hovering the number reaches the line edit inside the box, so its parent is tried too.
    if (qobject_cast<QLineEdit *>(watched))
        return qobject_cast<QAbstractSpinBox *>(watched->parent());
    return nullptr;
}

} // namespace

RangeHint::RangeHint(QObject *parent)
    : QObject(parent)
{
}

QString RangeHint::rangeText(const QAbstractSpinBox *box)
{
    QString low;
    QString high;
    if (auto *s = qobject_cast<const QSpinBox *>(box)) {
        low = s->locale().toString(s->minimum());
        high = s->locale().toString(s->maximum());
    } else if (auto *d = qobject_cast<const QDoubleSpinBox *>(box)) {
        low = d->locale().toString(d->minimum(), 'f', d->decimals());
        high = d->locale().toString(d->maximum(), 'f', d->decimals());
    } else {
        // Other boxes, such as date fields, have no numeric range; the empty text makes
        // eventFilter leave them alone.
        return QString();
    }
    return QCoreApplication::translate("RangeHint", "Range: %1 to %2").arg(low, high);
}

// Whether inserting `typed` at the cursor gives a number the box cannot take.
bool RangeHint::refusesKey(QAbstractSpinBox *box, const QString &typed)
{
    auto *edit = box->findChild<QLineEdit *>();
    if (!edit || box->isReadOnly() || typed.isEmpty())
        return false;
    const QChar c = typed.at(0);
    if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+'))
        return false;
    QString text = edit->text();
    int cursor = edit->cursorPosition();
    // Typed text replaces a selection. With a range of 0 to 100 and 50 in the field, typing 1 at
    // the end tests 501, which is invalid; with 50 selected it tests 1, which fits.
    if (edit->hasSelectedText()) {
        cursor = edit->selectionStart();
        text.remove(cursor, edit->selectedText().size());
    }
    text.insert(cursor, typed);
    int pos = cursor + typed.size();
    return box->validate(text, pos) == QValidator::Invalid;
}

bool RangeHint::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ToolTip && type != QEvent::KeyPress)
        return false;
    QAbstractSpinBox *box = spinBoxOf(watched);
    if (!box)
        return false;
    const QString range = rangeText(box);
    if (range.isEmpty())
        return false;
    if (type == QEvent::ToolTip) {
        if (box->isReadOnly())
            return false;
        const QString own = box->toolTip();
        const QString text = own.isEmpty() ? range : own + QLatin1Char('\n') + range;
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, box);
        // Returning true keeps the box from showing its own tip over this one.
        return true;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    if (refusesKey(box, key->text()))
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), range, box);
    return false;
}
