#include "bootsplash.h"
#include "mainwindow.h"
#include "shell/apptranslator.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"
#include "shell/timezonepin.h"
#include "velura/commonstylemanager.h"
#include "velura/framelessmessagebox.h"

#include <QApplication>
#include <QDebug>
#include <QProcess>

namespace {
constexpr int ConfirmedResult = 0x4000;
constexpr int RestartRequest = 666;
} // namespace

int main(int argc, char **argv)
{
    TimeZonePin::apply();
    QApplication app(argc, argv);
    ProductDatabase::instance();
    SettingsStore *settings = SettingsStore::instance();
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
