#include "bootsplash.h"
#include "mainwindow.h"
#include "startoptions.h"
#include "shell/apptranslator.h"
#include "shell/datalocation.h"
#include "shell/messagehandler.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"
#include "shell/timezonepin.h"
#include "velura/commonstylemanager.h"
#include "velura/framelessmessagebox.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QLocale>
#include <QProcess>

#include <cstdio>
#include <cstring>

namespace {
constexpr int ConfirmedResult = 0x4000;
constexpr int RestartRequest = 666;

const char kHelp[] =
    "Usage: TarvikController [options]\n"
    "\n"
    "Configure, monitor and update Tarvik electric grippers over Modbus: RTU on a serial\n"
    "line, Modbus TCP and RTU frames over TCP, with a built-in virtual gripper.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Displays help on command-line options.\n"
    "  -v, --version  Displays version information.\n"
    "  --print-paths  Prints where settings, database and logs are kept, and exits.\n"
    "  --connect TARGET\n"
    "                 Opens ready to connect to TARGET: tcp:HOST:PORT (Modbus TCP),\n"
    "                 rot:HOST:PORT (RTU frames over TCP) or rtu:DEVICE[:BAUD]\n"
    "                 (Modbus RTU). The connect page keeps it as the last connection.\n"
    "  -platform NAME, -style NAME and the other options of Qt applications apply.\n"
    "\n"
    "Files:\n"
    "  Installed, or where its own folder cannot be written, the program keeps\n"
    "  Settings.ini, database/ and log/ in the user's data folder,\n"
    "  ${XDG_DATA_HOME:-~/.local/share}/TarvikController. Run from a writable folder of\n"
    "  its own, such as a build tree, it keeps Settings.ini and database/ in its working\n"
    "  directory and writes log/ beside its executable. The environment variable\n"
    "  TARVIK_HOME names another folder for all three.\n";

// --help and --version are answered before the application object exists, since that
// needs a display: both work over SSH, in a terminal without a desktop and when the
// manual page is made from them during the build. Returns whether one was answered.
bool answeredWithoutWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::printf("TarvikController %s\n", TARVIK_VERSION);
            return true;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kHelp, stdout);
            return true;
        }
    }
    return false;
}
// --connect TARGET or --connect=TARGET. Returns false, with the reason printed, for a
// target that cannot be used.
bool connectOption(int argc, char **argv, std::optional<StartOptions::Target> *target)
{
    for (int i = 1; i < argc; ++i) {
        QString value;
        if (!std::strcmp(argv[i], "--connect")) {
            if (i + 1 >= argc) {
                std::fputs("TarvikController: --connect needs a target; see --help\n", stderr);
                return false;
            }
            value = QString::fromLocal8Bit(argv[i + 1]);
        } else if (!std::strncmp(argv[i], "--connect=", 10)) {
            value = QString::fromLocal8Bit(argv[i] + 10);
        } else {
            continue;
        }
        QString error;
        *target = StartOptions::parseConnect(value, &error);
        if (!*target) {
            std::fprintf(stderr, "TarvikController: --connect %s: %s\n",
                         value.toLocal8Bit().constData(), error.toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

// --print-paths: the three places, absolute, one a line. Needs the application's folder
// but no display. Returns whether it was answered.
bool printedPaths(int argc, char **argv)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        asked = asked || !std::strcmp(argv[i], "--print-paths");
    if (!asked)
        return false;
    QCoreApplication core(argc, argv);
    const DataLocation location = DataLocation::current();
    const auto print = [](const char *what, const QString &path) {
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        std::printf("%s %s\n", what, qPrintable(absolute));
    };
    print("settings", SettingsStore::defaultPath());
    print("database", ProductDatabase::folderPath());
    print("log", location.logRoot() + QStringLiteral("/log"));
    return true;
}

constexpr int UsageError = 2;

} // namespace

int main(int argc, char **argv)
{
    if (answeredWithoutWindow(argc, argv) || printedPaths(argc, argv))
        return 0;
    std::optional<StartOptions::Target> target;
    if (!connectOption(argc, argv, &target))
        return UsageError;
    TimeZonePin::apply();
    QApplication app(argc, argv);
    // The write history names the program's version in every record.
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    ProductDatabase::instance();
    SettingsStore *settings = SettingsStore::instance();
    StartOptions::chooseFirstLanguage(settings, QLocale::system());
    if (target)
        StartOptions::offerConnection(*target, settings->settings());
    AppTranslator::instance()->load(settings->language());
    qDebug() << "Running in Release mode.";

    if (!settings->isWritable()) {
        auto *box = new FramelessMessageBox;
        box->setStyleSheet(CommonStyleManager::getStyleSheet(0));
        box->setIcon(2);
        box->setWindowTitle(QCoreApplication::translate("Main", "Warning"));
        box->setText(
            QCoreApplication::translate("Main", "This program requires administrator privileges"));
        box->setInformativeText(
            QCoreApplication::translate("Main", "Please right click to run as administrator"));
        const int answer = box->exec();
        delete box;
        if (answer == ConfirmedResult)
            return 1;
    }

    int result = 0;
    {
        BootSplash *splash = BootSplash::showIfEnabled(settings->bootAnimationFlag());
        MainWindow window;
        // The window has put the log handler in place: the day's debug.txt tells where
        // this run keeps its files.
        qDebug("Settings in %s, database in %s, logs in %s",
               qPrintable(QFileInfo(settings->settings()->fileName()).absoluteFilePath()),
               qPrintable(QFileInfo(ProductDatabase::filePath()).absoluteFilePath()),
               qPrintable(MessageLog::dayDirectory(QDate::currentDate())));
        window.show();
        if (splash)
            splash->finish(&window);
        result = app.exec();
        if (result == RestartRequest)
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {}, QString(),
                                    nullptr);
        else
            ProductDatabase::instance()->close();
    }
    return 0;
}
