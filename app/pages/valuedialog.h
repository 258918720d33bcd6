#pragma once

#include "velura/framelessdialog.h"

#include <QList>
#include <QVariant>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace Ui {
class ValueDialog;
}

// The small modal editor that pages open on a double-clicked register field: it shows
// the field's current text and offers one editor for the new value. The page fills
// the choices or the range, runs it, and writes what values() gives.
class ValueDialog : public FramelessDialog
{
    Q_OBJECT

public:
    enum ComponentType {
        Combobox = 0,
        Spin = 1,
        DoubleSpin = 2,
        LineEdit = 3,
    };
    Q_ENUM(ComponentType)

    // Registers a text occupies, and the bytes that fit into them.
    static constexpr int TextRegisterCount = 8;
    static constexpr int TextByteCount = 2 * TextRegisterCount;

    explicit ValueDialog(QWidget *parent = nullptr);
    ~ValueDialog() override;

    QComboBox *comboBox() const;
    QSpinBox *spinBox() const;
    QDoubleSpinBox *doubleSpinBox() const;
    QLineEdit *lineEdit() const;

    int currentType() const { return m_type; }
    void setCurrentValue(int type, const QVariant &value);
    // Appends the new value as register words.
    void values(QList<int> &out) const;

    // A text as the words of TextRegisterCount registers, two UTF-8 bytes each, zero
    // padded. A longer text is cut after its last whole character that fits.
    static QList<int> textToRegisters(const QString &text);

private:
    Ui::ValueDialog *ui;
    int m_type = -1;
};
