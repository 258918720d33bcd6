// Start-up to the first shown main window, against a minimal Qt Widgets program that
// shows one window. Each is measured in a fresh process of its own (this executable
// started again with --plain, --label or --program), from main() to the window painted.
// The plain window holds nothing; the label window shows one line of text, so it also
// pays for bringing up the font system, which any window with text needs.
#include "apptranslator.h"
#include "mainwindow.h"
#include "productdatabase.h"
#include "settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

enum class Child { Plain, Label, Program };

int measureChild(Child kind)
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
    if (kind == Child::Program) {
        ProductDatabase::instance();
        AppTranslator::instance()->load(SettingsStore::instance()->language());
        window = std::make_unique<MainWindow>();
    } else if (kind == Child::Label) {
        window = std::make_unique<QLabel>(QStringLiteral("TarvikController"));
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
        return measureChild(Child::Plain);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        return measureChild(Child::Label);
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0)
        return measureChild(Child::Program);
    QCoreApplication app(argc, argv);
    const double plain = medianOfRuns(argv[0], "--plain");
    const double label = medianOfRuns(argv[0], "--label");
    const double program = medianOfRuns(argv[0], "--program");
    std::printf("shell.plain_window_ms: %.1f\n", plain);
    std::printf("shell.label_window_ms: %.1f\n", label);
    std::printf("shell.startup_ms: %.1f\n", program);
    std::printf("shell.startup_ratio: %.2f\n", plain > 0 ? program / plain : 0.0);
    std::printf("shell.startup_ratio_to_label: %.2f\n", label > 0 ? program / label : 0.0);
    return 0;
}
