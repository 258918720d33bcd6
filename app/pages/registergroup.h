#pragma once

#include "model/registerconfig.h"
#include "model/registerencoding.h"
#include "model/tarvikdatamodel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class BaseWidget;
class CustomLED;
class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class QWidget;

// Binds a run of consecutive device registers to the widgets that show and edit them.
// A group is described once, by its first address and its inputs in address order;
// each input's width and encoding come from the register map entry at its address.
// The same description packs the words that Set writes, names the range that Refresh
// reads and decides which widgets a read result concerns, so the three can never
// disagree about where a value lives.
class RegisterGroup
{
public:
    using TextFunction = QString (*)(int);

    struct Choice
    {
        CustomLED *led = nullptr;
        int value = 0;
    };

    explicit RegisterGroup(int first = 0);

    // Inputs, appended at the next free address.
    RegisterGroup &spin(QSpinBox *box);
    RegisterGroup &spin(QDoubleSpinBox *box);
    // A code register shown as a combo box whose item data is the code.
    RegisterGroup &combo(QComboBox *box);
    // A switch register: written as 1 or 0, any non-zero value reads as "on".
    RegisterGroup &toggle(QAbstractButton *on, QAbstractButton *off);
    // A code register shown as the text of its code; an unknown code shows nothing.
    // Without a text function the register table's one is used.
    RegisterGroup &text(QLineEdit *edit, TextFunction toText = nullptr);
    // A register set by one-click buttons: each LED lights while the register,
    // read as signed 16-bit, holds its value.
    RegisterGroup &choices(const QList<Choice> &choices);
    // Registers inside the block that have no input: written as 0, never shown.
    RegisterGroup &filler(int count = 1);
    // Fillers up to (not including) address.
    RegisterGroup &fillTo(int address);
    // Inputs added after this are shown but never written; Set and its read-back end
    // where they begin.
    RegisterGroup &readOnlyFromHere();
    // Refresh reads count registers from the first address, for groups whose Refresh
    // covers more than their inputs.
    RegisterGroup &refreshCount(int count);

    int first() const { return m_first; }
    // The address after the last input.
    int end() const { return nextAddress(); }
    // Registers that Set writes and reads back.
    int writeCount() const;
    // Registers that Refresh reads.
    int readCount() const;

    // The words Set writes, in address order.
    QList<int> values() const;
    // Sets every input whose register lies in the read result (addr, num) from the
    // image. A two-word value is tested on its second word. An input shown this way
    // counts as known until forget().
    void show(const TarvikDataModel &image, int addr, int num) const;
    // Empties every input (no number, no selection, no switch position, no lit LED):
    // none of them holds a value read from the device any more.
    void forget() const;
    // Every input that Set writes holds a value read from the device.
    bool isKnown() const;
    // The group's Set button: enabled only while isKnown() and, when given, allowed().
    void setSetButton(QAbstractButton *button, std::function<bool()> allowed = {});
    void updateSetButton() const;
    // Re-renders the non-empty text fields in the current language.
    void retranslate(const TarvikDataModel &image) const;
    // Unlights every LED and empties every text field.
    void clearIndicators() const;

    void refresh(BaseWidget *page) const;
    void set(BaseWidget *page) const;

    // The address of a register named in the register map; -1 when there is none.
    static int addressOf(const QString &name);
    // Fills a combo box with one item per code, the code as item data.
    static void fillCodes(QComboBox *box, const QList<int> &codes, TextFunction toText);
    // Replaces each item text by the text of the item's code in the current language.
    static void retranslateCodes(QComboBox *box, TextFunction toText);

    // The register table's entry at address; a plain 16-bit word when it has none.
    static RegisterConfig tableEntry(int address);
    // Limits an input to the valid range of the register at address (and, for a
    // float, to its decimals), so that every page offers what the table allows.
    static void limit(QSpinBox *box, int address);
    static void limit(QDoubleSpinBox *box, int address);
    static void limit(QSlider *slider, int address);
    // Fills a combo box with the codes of the register at address, in table order,
    // each with its text; and re-renders those texts after a language change.
    static void fillCodes(QComboBox *box, int address);
    static void retranslateCodes(QComboBox *box, int address);
    // Selects the item whose data is value; no item when none has it.
    static void selectCode(QComboBox *box, int value);
    // The image of a page, or null when the page has none yet.
    static const TarvikDataModel *image(const BaseWidget *page);

private:
    enum class Kind { Spin, DoubleSpin, Combo, Toggle, Text, Choices, Filler };

    struct Entry
    {
        Kind kind = Kind::Filler;
        int address = 0;
        int count = 1;
        RegisterEncoding encoding = RegisterEncoding::U16;
        bool written = true;
        bool named = false; // the register table has an entry at this address
        mutable bool known = false; // shown from a read since the last forget()
        QWidget *widget = nullptr;
        QAbstractButton *off = nullptr;
        TextFunction toText = nullptr;
        QList<Choice> choices;
    };

    Entry &append(Kind kind, QWidget *widget);
    int nextAddress() const;
    void showEntry(const Entry &e, const QVector<unsigned short> &words) const;

    int m_first = 0;
    int m_refreshCount = 0;
    bool m_readOnly = false;
    QList<Entry> m_entries;
    QPointer<QAbstractButton> m_setButton;
    std::function<bool()> m_setAllowed;
};
