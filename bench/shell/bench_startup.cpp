// Start-up to the first shown main window, against a minimal Qt Widgets program that
// shows one window. Each is measured in a fresh process of its own (this executable
// started again with --plain or --program), from main() to the window painted.
#include "apptranslator.h"
#include "mainwindow.h"
#include "productdatabase.h"
#include "settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int measureChild(bool program)
{
    QElapsedTimer clock;
    clock.start();
    int argc = 1;
    char name[] = "bench_startup";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    std::unique_ptr<QWidget> window;
    if (program) {
        ProductDatabase::instance();
        AppTranslator::instance()->load(SettingsStore::instance()->language());
        window = std::make_unique<MainWindow>();
    } else {
        window = std::make_unique<QWidget>();
    }
    // show() polishes and lays out the window, grab() paints all of it: together the
    // work of its first complete picture. What the window leaves for after that
    // picture (queued during the paint) is not part of the start-up.
    window->show();
    window->grab();
    std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}

double medianOfRuns(const char *self, const char *mode)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode)});
        child.waitForFinished(60000);
        runs.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--plain") == 0)
        return measureChild(false);
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0)
        return measureChild(true);
    QCoreApplication app(argc, argv);
    const double plain = medianOfRuns(argv[0], "--plain");
    const double program = medianOfRuns(argv[0], "--program");
    std::printf("shell.plain_window_ms: %.1f\n", plain);
    std::printf("shell.startup_ms: %.1f\n", program);
    std::printf("shell.startup_ratio: %.2f\n", plain > 0 ? program / plain : 0.0);
    return 0;
}
