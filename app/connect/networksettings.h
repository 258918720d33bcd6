#pragma once

#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QWidget>

// Shared by the two network settings pages, whose forms have the same fields.
namespace NetworkSettings {

// Dotted-decimal IPv4 addresses, each part 0..255.
inline QRegularExpression addressExpression()
{
    return QRegularExpression(QStringLiteral(
        "((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[\\.]){3}"
        "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])"));
}

inline void setUpAddressBox(QComboBox *box)
{
    box->addItems({QStringLiteral("192.168.1.10"), QStringLiteral("127.0.0.1")});
    box->setCurrentIndex(0);
    box->setValidator(new QRegularExpressionValidator(addressExpression(), box));
}

// Every combo box and spin box of the page is locked while connected.
inline void lockInputs(QWidget *page, bool locked)
{
    for (QComboBox *c : page->findChildren<QComboBox *>())
        c->setEnabled(!locked);
    for (QSpinBox *s : page->findChildren<QSpinBox *>())
        s->setEnabled(!locked);
}

} // namespace NetworkSettings
