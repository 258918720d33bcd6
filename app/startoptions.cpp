#include "startoptions.h"

#include "app/tabs/connecttagwidget.h"
#include "shell/languagetable.h"
#include "shell/settingsstore.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

namespace {

// The settings groups of the connect page and its transport pages.
const QString kConnection = QStringLiteral("Connection");

bool validHost(const QString &host)
{
    // A name or an address; nothing that could be taken for an option or a path.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.\\-]*$"));
    return host.size() <= 253 && pattern.match(host).hasMatch();
}

} // namespace

std::optional<StartOptions::Target> StartOptions::parseConnect(const QString &text,
                                                               QString *error)
{
    auto fail = [error](const QString &why) {
        *error = why;
        return std::optional<Target>();
    };
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString kind = text.left(colon).toLower();
    const QString rest = colon < 0 ? QString() : text.mid(colon + 1);
    Target t;
    if (kind == QLatin1String("tcp") || kind == QLatin1String("rot")) {
        t.mode = kind == QLatin1String("tcp") ? ConnectTagWidget::ModeModbusTCP
                                               : ConnectTagWidget::ModeModbusROT;
        const int last = rest.lastIndexOf(QLatin1Char(':'));
        if (last <= 0)
            return fail(QStringLiteral("expected %1:HOST:PORT").arg(kind));
        t.address = rest.left(last);
        bool ok = false;
        t.port = rest.mid(last + 1).toInt(&ok);
        if (!validHost(t.address))
            return fail(QStringLiteral("\"%1\" is not a host name or address").arg(t.address));
        if (!ok || t.port < 1 || t.port > 65535)
            return fail(QStringLiteral("the port must be a number from 1 to 65535"));
        return t;
    }
    if (kind == QLatin1String("rtu")) {
        t.mode = ConnectTagWidget::ModeModbusRTU;
        t.address = rest;
        // A baud rate may follow the device: rtu:/dev/ttyUSB0:115200.
        const int last = rest.lastIndexOf(QLatin1Char(':'));
        if (last > 0) {
            bool ok = false;
            const int baud = rest.mid(last + 1).toInt(&ok);
            if (ok) {
                if (baud <= 0)
                    return fail(QStringLiteral("the baud rate must be positive"));
                t.address = rest.left(last);
                t.baudRate = baud;
            }
        }
        if (t.address.isEmpty())
            return fail(QStringLiteral("expected rtu:DEVICE[:BAUD]"));
        return t;
    }
    return fail(QStringLiteral("expected tcp:HOST:PORT, rot:HOST:PORT or rtu:DEVICE[:BAUD]"));
}

void StartOptions::offerConnection(const Target &target, QSettings *settings)
{
    settings->beginGroup(kConnection);
    settings->setValue(QStringLiteral("mode"), target.mode);
    if (target.mode == ConnectTagWidget::ModeModbusRTU) {
        settings->beginGroup(QStringLiteral("RTU"));
        settings->setValue(QStringLiteral("port"), target.address);
        if (target.baudRate > 0)
            settings->setValue(QStringLiteral("baudRate"), QString::number(target.baudRate));
    } else {
        settings->beginGroup(target.mode == ConnectTagWidget::ModeModbusTCP
                                 ? QStringLiteral("TCP")
                                 : QStringLiteral("ROT"));
        settings->setValue(QStringLiteral("address"), target.address);
        settings->setValue(QStringLiteral("port"), target.port);
    }
    settings->endGroup();
    settings->endGroup();
    settings->sync();
}

std::optional<int> StartOptions::systemLanguage(const QLocale &locale)
{
    QString code;
    if (locale.language() == QLocale::Chinese)
        code = QStringLiteral("zh_CN");
    // The C locale (LANG=C.UTF-8) is an English system's.
    else if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        code = QStringLiteral("en_GB");
    else
        return std::nullopt;
    const int index = LanguageTable::index(code);
    return LanguageTable::code(index) == code ? std::optional<int>(index) : std::nullopt;
}

void StartOptions::chooseFirstLanguage(SettingsStore *store, const QLocale &locale)
{
    if (store->hasLanguage())
        return;
    if (const auto index = systemLanguage(locale))
        store->setLanguage(*index);
}
