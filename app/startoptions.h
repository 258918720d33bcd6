#pragma once

#include <QString>

#include <optional>

class QLocale;
class QSettings;
class SettingsStore;

// What the command line and the system decide when the program starts: the
// connection the connect page offers (--connect), and the language of a first start.
class StartOptions
{
public:
    // A connection named on the command line.
    struct Target
    {
        int mode = 0;       // ConnectTagWidget::ConnectMode
        QString address;    // host for tcp and rot, port name for rtu
        int port = 0;       // TCP port
        int baudRate = 0;   // rtu only; 0 keeps the page's choice
    };

    // "tcp:HOST:PORT", "rot:HOST:PORT" or "rtu:DEVICE[:BAUD]". Nothing, with the
    // reason in error, for anything else.
    static std::optional<Target> parseConnect(const QString &text, QString *error);
    // Stores the target where the connect page finds the connection used last, so
    // that the program opens ready to connect to it.
    static void offerConnection(const Target &target, QSettings *settings);

    // The language of a first start: the system's when the program has it (Chinese
    // or English), nothing otherwise.
    static std::optional<int> systemLanguage(const QLocale &locale);
    // Applies systemLanguage() when no language was ever stored.
    static void chooseFirstLanguage(SettingsStore *store, const QLocale &locale);
};
