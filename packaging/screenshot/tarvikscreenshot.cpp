// Saves a picture of the main window connected to the virtual gripper, for the
// documentation:   tarvik-screenshot OUTPUT.png LANGUAGE_INDEX THEME [PAGE [DEVICES]]
// (LANGUAGE_INDEX as in the settings file, 0 zh_CN, 1 en_GB; THEME 0 light, 1 dark;
// PAGE the index of the main tab to show, 0 Connect by default; DEVICES the Device Num,
// 1 by default: with more, the device list shows them, the second one selected and the
// others ticked). The window fills the available screen.
// It runs the real window in a fresh working directory, so the user's settings and
// database are neither read nor changed, and exits once the picture is written.
#include "app/mainwindow.h"
#include "comm/communicationmanager.h"
#include "comm/fsm.h"
#include "comm/machinethread.h"
#include "model/devicesession.h"
#include "shell/apptranslator.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"
#include "velura/customtabwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Keeps the event loop running until done() holds or the time is up.
bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}

void settle(int ms)
{
    pumpUntil([] { return false; }, ms);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() > 6) {
        std::fprintf(stderr, "usage: tarvik-screenshot OUTPUT.png LANGUAGE_INDEX THEME "
                             "[PAGE [DEVICES]]\n");
        return 2;
    }
    const int page = args.size() >= 5 ? args.at(4).toInt() : 0;
    const int devices = args.size() == 6 ? args.at(5).toInt() : 1;
    const QString output = QDir::current().absoluteFilePath(args.at(1));
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;

    SettingsStore *settings = SettingsStore::instance();
    settings->setLanguage(args.at(2).toInt());
    settings->setTheme(args.at(3).toInt());
    settings->setBootAnimationFlag(false);
    ProductDatabase::instance();
    AppTranslator::instance()->load(settings->language());

    int result = 1;
    {
        MainWindow window;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.show();
        auto *mode = window.findChild<QComboBox *>(QStringLiteral("cBoxConnectMode"));
        auto *connect = window.findChild<QPushButton *>(QStringLiteral("btnConnect"));
        MachineThread *thread = CommunicationManager::instance()->thread(window.uuid());
        const int virtualGripper = mode ? mode->findData(4) : -1;
        if (!thread || !connect || virtualGripper < 0) {
            std::fprintf(stderr, "tarvik-screenshot: window without connect controls\n");
            return 1;
        }
        mode->setCurrentIndex(virtualGripper);
        if (auto *gripper = window.findChild<QWidget *>(QStringLiteral("pageVirtualGripper"))) {
            if (auto *num = gripper->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceNum")))
                num->setValue(devices);
        }
        connect->click();
        if (!pumpUntil([thread] { return thread->mapperState() == FSM::OP; }, 20000)) {
            std::fprintf(stderr, "tarvik-screenshot: the virtual gripper did not connect\n");
        } else {
            // Let the full image read finish and the charts draw a little.
            pumpUntil([thread] { return thread->isQueueEmpty(); }, 10000);
            DeviceSession *session = window.session();
            const QList<int> ids = session->deviceIds();
            if (ids.size() > 1) {
                session->selectDevice(ids.at(1));
                for (int id : ids)
                    session->setTicked(id, id != ids.at(1));
            }
            if (auto *tabs =
                    window.findChild<CustomTabWidget *>(QStringLiteral("tabWidgetMain"))) {
                tabs->setCurrentIndex(page);
                settle(800);
            }
            settle(1500);
            if (window.grab().save(output, "PNG"))
                result = 0;
            else
                std::fprintf(stderr, "tarvik-screenshot: cannot write %s\n",
                             qPrintable(output));
        }
        thread->stop();
        pumpUntil([thread] { return !thread->isRunning(); }, 10000);
        CommunicationManager::instance()->unregisterThread(window.uuid());
    }
    ProductDatabase::instance()->close();
    return result;
}
