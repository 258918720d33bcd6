/*
 * Edits and shows table cells whose kind, range and options travel with the cell as a
 * DataAttribute. The view has createEditor() build the widget, setEditorData() fill it and
 * setModelData() store the result. The last two go by the widget's class and do not read the
 * attribute again, so a new kind of editor has to suit all three.
 */
#include "multidelegate.h"

#include "customcombobox.h"
#include "customdoublespinbox.h"
#include "customlineedit.h"
#include "customspinbox.h"
#include "dataattribute.h"

namespace {

// Initialising this constant registers the type; the constructor mentions it only so that it
// counts as used.
const int dataAttributeTypeId = qRegisterMetaType<DataAttribute>("DataAttribute");

QStringList rangeParts(const DataAttribute &attribute)
{
    // "-5~5" gives "-5" and "5". An empty range gives a single empty part, which is why callers
    // check for two.
    return attribute.range.split(QLatin1Char('~'));
}

} // namespace

MultiDelegate::MultiDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    Q_UNUSED(dataAttributeTypeId)
}

QWidget *MultiDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    const auto attribute = index.data(Qt::UserRole).value<DataAttribute>();
    const QStringList range = rangeParts(attribute);
    switch (attribute.kind) {
    case DataAttribute::Kind_Spin: {
        auto *box = new CustomSpinBox(parent);
        // With fewer than two parts the box keeps its default range. A part that is not a number
        // counts as 0.
        if (range.size() >= 2)
            box->setRange(range.at(0).trimmed().toInt(), range.at(1).trimmed().toInt());
        box->setSingleStep(1);
        return box;
    }
    case DataAttribute::Kind_Combo: {
        auto *box = new CustomComboBox(parent);
        for (auto it = attribute.options.cbegin(); it != attribute.options.cend(); ++it)
            box->addItem(it.key(), it.value());
        return box;
    }
    case DataAttribute::Kind_Text: {
        auto *edit = new CustomLineEdit(parent);
        edit->setClearButtonEnabled(true);
        return edit;
    }
    // Kinds not named above end up here as well.
    default: {
        auto *box = new CustomDoubleSpinBox(parent);
        if (range.size() >= 2)
            box->setRange(range.at(0).trimmed().toDouble(), range.at(1).trimmed().toDouble());
        box->setDecimals(0);
        box->setSingleStep(1);
        return box;
    }
    }
}

void MultiDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(value.toInt());
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentText(value.toString());
    else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(editor))
        dspin->setValue(value.toDouble());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void MultiDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // Text still being typed is taken over first, so that value() does not return the previous
        // number.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The visible text is stored, not the data attached to the option, which matches how
        // setEditorData() selects by text.
        model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(editor)) {
        dspin->interpretText();
        model->setData(index, dspin->value(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void MultiDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

QString MultiDelegate::displayText(const QVariant &value, const QLocale &) const
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // 12.6 is shown as 13. Text that parses as a number is treated as one, so "007" appears as 7;
    // other text is left as it is.
    return isNumber ? QString::number(number, 'f', 0) : value.toString();
}
