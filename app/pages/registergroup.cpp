#include "registergroup.h"

#include "basewidget.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "velura/customled.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace {
int clampToInt(double v);
} // namespace

RegisterGroup::RegisterGroup(int first)
    : m_first(first)
{
}

// Entries lie end to end: in a group starting at 100, a two-word entry puts the next one at 102.
int RegisterGroup::nextAddress() const
{
    if (m_entries.isEmpty())
        return m_first;
    const Entry &last = m_entries.constLast();
    return last.address + last.count;
}

// Adds an entry with the width and encoding of the register table. A caller that changes count
// must do so before the next append, which derives its address from it. The returned reference is
// good only until then, because the list may move its entries when it grows.
RegisterGroup::Entry &RegisterGroup::append(Kind kind, QWidget *widget)
{
    Entry e;
    e.kind = kind;
    e.address = nextAddress();
    e.widget = widget;
    // Status texts and indicator LEDs are for display, so they are not written, wherever they
    // stand.
    e.written = !m_readOnly && kind != Kind::Text && kind != Kind::Choices;
    // Width and encoding are the register map's; an address the map does not name is
    // a plain 16-bit word.
    if (kind != Kind::Filler) {
        const auto reg = RegisterMap::registerAt(e.address);
        if (reg && reg->address == e.address) {
            e.named = true;
            e.count = reg->count;
            e.encoding = reg->encoding;
        } else {
            qWarning() << "RegisterGroup: no register map entry at" << e.address;
        }
    }
    m_entries.append(e);
    return m_entries.last();
}

RegisterGroup &RegisterGroup::spin(QSpinBox *box)
{
    Entry &e = append(Kind::Spin, box);
    if (e.named)
        limit(box, e.address);
    // Only one- and two-word integers fit a spin box.
    if (e.encoding != RegisterEncoding::I32 && e.encoding != RegisterEncoding::S16) {
        e.encoding = RegisterEncoding::U16;
        e.count = 1;
    }
    return *this;
}

RegisterGroup &RegisterGroup::spin(QDoubleSpinBox *box)
{
    Entry &e = append(Kind::DoubleSpin, box);
    if (e.named)
        limit(box, e.address);
    // A 32-bit integer may be edited in a double spin box too (whole numbers only).
    if (e.encoding == RegisterEncoding::I32)
        return *this;
    if (e.encoding != RegisterEncoding::F32)
        qWarning() << "RegisterGroup: register" << e.address << "is not a float";
    e.encoding = RegisterEncoding::F32;
    e.count = 2;
    return *this;
}

RegisterGroup &RegisterGroup::combo(QComboBox *box)
{
    Entry &e = append(Kind::Combo, box);
    e.encoding = RegisterEncoding::U16;
    e.count = 1;
    return *this;
}

// Two buttons stand for one register: on is checked for any non-zero value, off for 0. Writing
// looks at on alone.
RegisterGroup &RegisterGroup::toggle(QAbstractButton *on, QAbstractButton *off)
{
    Entry &e = append(Kind::Toggle, on);
    e.off = off;
    e.encoding = RegisterEncoding::U16;
    e.count = 1;
    return *this;
}

RegisterGroup &RegisterGroup::text(QLineEdit *edit, TextFunction toText)
{
    Entry &e = append(Kind::Text, edit);
    // A function passed in wins over the table's texts; a register with neither shows the plain
    // number.
    if (!toText && e.named)
        toText = tableEntry(e.address).codeText;
    e.toText = toText;
    if (!e.toText) {
        qWarning() << "RegisterGroup: register" << e.address << "has no code texts";
        e.toText = [](int value) { return QString::number(value); };
    }
    e.encoding = RegisterEncoding::U16;
    e.count = 1;
    return *this;
}

RegisterGroup &RegisterGroup::choices(const QList<Choice> &choices)
{
    Entry &e = append(Kind::Choices, nullptr);
    e.choices = choices;
    e.encoding = RegisterEncoding::S16;
    e.count = 1;
    return *this;
}

// Covers registers without a widget. Within the written part they go out as 0, so a filler there
// overwrites the register.
RegisterGroup &RegisterGroup::filler(int count)
{
    for (int i = 0; i < count; ++i) {
        Entry &e = append(Kind::Filler, nullptr);
        e.written = !m_readOnly;
    }
    return *this;
}

RegisterGroup &RegisterGroup::fillTo(int address)
{
    // With the next address at 105, fillTo(108) adds three fillers; an address already passed adds
    // none.
    return filler(address - nextAddress());
}

RegisterGroup &RegisterGroup::readOnlyFromHere()
{
    m_readOnly = true;
    return *this;
}

RegisterGroup &RegisterGroup::refreshCount(int count)
{
    m_refreshCount = count;
    return *this;
}

// Counting ends at the first entry that is not written, since one write covers one unbroken run.
// It must stop where values() stops, or the read after a Set would not match the write.
int RegisterGroup::writeCount() const
{
    int n = 0;
    for (const Entry &e : m_entries) {
        if (!e.written)
            break;
        n += e.count;
    }
    return n;
}

int RegisterGroup::readCount() const
{
    // The refresh count can extend the read past the last entry but not shorten it: with entries
    // over 10 registers, 16 reads 16 and 4 still reads 10.
    return qMax(m_refreshCount, nextAddress() - m_first);
}

// Turns the widgets into words in address order. The words carry no address, so their number has
// to agree with writeCount().
QList<int> RegisterGroup::values() const
{
    QList<int> out;
    for (const Entry &e : m_entries) {
        if (!e.written)
            break;
        unsigned short words[2] = {0, 0};
        switch (e.kind) {
        case Kind::Spin: {
            const int v = static_cast<QSpinBox *>(e.widget)->value();
            if (e.encoding == RegisterEncoding::I32) {
                IDataModel::setLongABCD(v, words);
                out << words[0] << words[1];
            } else {
                // A 16-bit register takes the low half, so -5 goes out as 65531.
                out << (v & 0xFFFF);
            }
            break;
        }
        case Kind::DoubleSpin:
            // Rounding comes before the cast, so 2.6 is sent as 3; a number beyond the int range
            // becomes the nearest limit.
            if (e.encoding == RegisterEncoding::I32)
                IDataModel::setLongABCD(
                    clampToInt(std::round(static_cast<QDoubleSpinBox *>(e.widget)->value())),
                    words);
            else
                IDataModel::setFloatABCD(
                    float(static_cast<QDoubleSpinBox *>(e.widget)->value()), words);
            out << words[0] << words[1];
            break;
        case Kind::Combo:
            // No selection (a code without a text) writes 0.
            out << (static_cast<QComboBox *>(e.widget)->currentData(Qt::UserRole).toInt()
                    & 0xFFFF);
            break;
        case Kind::Toggle:
            out << (static_cast<QAbstractButton *>(e.widget)->isChecked() ? 1 : 0);
            break;
        // Text and Choices are not marked as written, so the loop ends before them; a filler is
        // what gets here.
        case Kind::Filler:
        case Kind::Text:
        case Kind::Choices:
            out << 0;
            break;
        }
    }
    return out;
}

void RegisterGroup::show(const TarvikDataModel &image, int addr, int num) const
{
    for (const Entry &e : m_entries) {
        if (e.kind == Kind::Filler)
            continue;
        if (!TarvikDataModel::updateFlag(e.address + e.count - 1, addr, num))
            continue;
        showEntry(e, image.registers(e.address, e.count));
        e.known = true;
    }
    updateSetButton();
}

namespace {

// Unchecks both buttons of a switch; exclusivity would keep one of them checked.
void uncheck(QAbstractButton *button)
{
    if (!button)
        return;
    QButtonGroup *group = button->group();
    if (group) {
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(exclusive);
    } else {
        const bool autoExclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
    }
}

} // namespace

void RegisterGroup::forget() const
{
    for (const Entry &e : m_entries) {
        e.known = false;
        switch (e.kind) {
        case Kind::Spin:
        case Kind::DoubleSpin:
            // The next setValue fills the text again, even with the same number.
            static_cast<QAbstractSpinBox *>(e.widget)->clear();
            break;
        case Kind::Combo:
            static_cast<QComboBox *>(e.widget)->setCurrentIndex(-1);
            break;
        case Kind::Toggle:
            uncheck(static_cast<QAbstractButton *>(e.widget));
            uncheck(e.off);
            break;
        case Kind::Text:
            static_cast<QLineEdit *>(e.widget)->clear();
            break;
        case Kind::Choices:
            for (const Choice &c : e.choices)
                c.led->clear();
            break;
        case Kind::Filler:
            break;
        }
    }
    updateSetButton();
}

// Looks at the same leading entries as values(). Read-only fields therefore do not hold back a
// Set, fillers have nothing to read, and a group with no written entries counts as known.
bool RegisterGroup::isKnown() const
{
    for (const Entry &e : m_entries) {
        if (!e.written)
            break;
        if (e.kind != Kind::Filler && !e.known)
            return false;
    }
    return true;
}

// The button follows isKnown() and the allowed check, which is asked again on each update. Nothing
// here notices a change in its answer, so the page has to call updateSetButton() itself, as
// PIDTabWidget::adminChanged does.
void RegisterGroup::setSetButton(QAbstractButton *button, std::function<bool()> allowed)
{
    m_setButton = button;
    m_setAllowed = std::move(allowed);
    updateSetButton();
}

void RegisterGroup::updateSetButton() const
{
    if (m_setButton)
        m_setButton->setEnabled(isKnown() && (!m_setAllowed || m_setAllowed()));
}

void RegisterGroup::showEntry(const Entry &e, const QVector<unsigned short> &words) const
{
    const int word = words.value(0);
    // The same bits read as signed: word 65531 becomes -5. Choices compare with this value, so a
    // choice may be negative.
    const int signedWord = static_cast<short>(words.value(0));
    switch (e.kind) {
    case Kind::Spin: {
        auto *box = static_cast<QSpinBox *>(e.widget);
        // Out-of-range values are clamped by the spin box itself.
        if (e.encoding == RegisterEncoding::I32)
            box->setValue(IDataModel::getLongABCD(words.constData()));
        else if (e.encoding == RegisterEncoding::S16)
            box->setValue(signedWord);
        else
            box->setValue(word);
        break;
    }
    case Kind::DoubleSpin:
        static_cast<QDoubleSpinBox *>(e.widget)->setValue(
            e.encoding == RegisterEncoding::I32
                ? double(IDataModel::getLongABCD(words.constData()))
                : double(IDataModel::getFloatABCD(words.constData())));
        break;
    case Kind::Combo:
        selectCode(static_cast<QComboBox *>(e.widget), word);
        break;
    case Kind::Toggle:
        static_cast<QAbstractButton *>(e.widget)->setChecked(word != 0);
        e.off->setChecked(word == 0);
        break;
    case Kind::Text:
        static_cast<QLineEdit *>(e.widget)->setText(e.toText(word));
        break;
    case Kind::Choices:
        for (const Choice &c : e.choices)
            c.led->setLEDStatusStyle(signedWord == c.value ? CustomLED::LEDStatus_Active
                                                           : CustomLED::LEDStatus_Off);
        break;
    case Kind::Filler:
        break;
    }
}

// Code texts are rebuilt from the register image, as the field holds just the text in the former
// language.
void RegisterGroup::retranslate(const TarvikDataModel &image) const
{
    for (const Entry &e : m_entries) {
        if (e.kind != Kind::Text)
            continue;
        auto *edit = static_cast<QLineEdit *>(e.widget);
        // A field never filled stays empty rather than showing a code nobody read.
        if (!edit->text().isEmpty())
            edit->setText(e.toText(image.registerValue(e.address)));
    }
}

// Unlike forget(), this leaves the editable fields and the known marks alone, so Set keeps its
// state.
void RegisterGroup::clearIndicators() const
{
    for (const Entry &e : m_entries) {
        if (e.kind == Kind::Text)
            static_cast<QLineEdit *>(e.widget)->clear();
        for (const Choice &c : e.choices)
            c.led->clear();
    }
}

void RegisterGroup::refresh(BaseWidget *page) const
{
    page->readRegisters(m_first, readCount());
}

void RegisterGroup::set(BaseWidget *page) const
{
    // Values nobody read are never written back.
    if (!isKnown())
        return;
    page->writeAndReadRegisters(m_first, values(), m_first, writeCount());
}

int RegisterGroup::addressOf(const QString &name)
{
    const auto reg = RegisterMap::registerNamed(name);
    if (!reg) {
        qWarning() << "RegisterGroup: no register named" << name;
        return -1;
    }
    return reg->address;
}

// The code is kept as item data, so texts can be retranslated without changing the selection or
// what is sent. Items are added to those present; filling a box twice lists each code twice.
void RegisterGroup::fillCodes(QComboBox *box, const QList<int> &codes, TextFunction toText)
{
    for (int code : codes)
        box->addItem(toText(code), QVariant(code));
}

void RegisterGroup::retranslateCodes(QComboBox *box, TextFunction toText)
{
    for (int i = 0; i < box->count(); ++i)
        box->setItemText(i, toText(box->itemData(i, Qt::UserRole).toInt()));
}

// A code missing from the list gives index -1 and clears the selection, rather than leaving the
// previous code on display.
void RegisterGroup::selectCode(QComboBox *box, int value)
{
    box->setCurrentIndex(box->findData(QVariant(value), Qt::UserRole, Qt::MatchCaseSensitive));
}

const TarvikDataModel *RegisterGroup::image(const BaseWidget *page)
{
    return page->session() ? &page->session()->image() : nullptr;
}

namespace {

// Compares before casting, because converting a double outside the int range is undefined.
// 4294967295 becomes 2147483647; values in range lose their fraction.
int clampToInt(double v)
{
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}

} // namespace

// An address missing from the table yields a default entry that carries just the address, so
// callers need no null check.
RegisterConfig RegisterGroup::tableEntry(int address)
{
    const auto reg = RegisterMap::registerAt(address);
    if (reg && reg->address == address)
        return *reg;
    qWarning() << "RegisterGroup: no register table entry at" << address;
    RegisterConfig plain;
    plain.address = address;
    return plain;
}

void RegisterGroup::limit(QSpinBox *box, int address)
{
    const RegisterConfig reg = tableEntry(address);
    box->setRange(clampToInt(reg.minimum), clampToInt(reg.maximum));
}

void RegisterGroup::limit(QDoubleSpinBox *box, int address)
{
    const RegisterConfig reg = tableEntry(address);
    box->setDecimals(reg.decimals);
    box->setRange(reg.minimum, reg.maximum);
}

void RegisterGroup::limit(QSlider *slider, int address)
{
    const RegisterConfig reg = tableEntry(address);
    slider->setRange(clampToInt(reg.minimum), clampToInt(reg.maximum));
}

void RegisterGroup::fillCodes(QComboBox *box, int address)
{
    // Without a text function the codes are listed as plain numbers, which retranslateCodes then
    // leaves as they are.
    const RegisterConfig reg = tableEntry(address);
    for (int code : reg.codes)
        box->addItem(reg.codeText ? reg.codeText(code) : QString::number(code), QVariant(code));
}

void RegisterGroup::retranslateCodes(QComboBox *box, int address)
{
    const RegisterConfig reg = tableEntry(address);
    if (reg.codeText)
        retranslateCodes(box, reg.codeText);
}
