// Start-up to the first shown main window, against a minimal Qt Widgets program that
// shows one window. Each is measured in a fresh process of its own (this executable
// started again with --plain, --label or --program), from main() to the window painted.
// The plain window holds nothing; the label window shows one line of text, so it also
// pays for bringing up the font system, which any window with text needs.
//
// The launch figures take the time as a user meets it, from starting the process to the
// painted window, loading of the program and its libraries included; there the program
// is compared with a separate minimal program (bench_minimal_window), which loads only
// Qt Widgets.
#include "app/mainwindow.h"
#include "shell/apptranslator.h"
#include "shell/productdatabase.h"
#include "shell/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

enum class Child { Plain, Label, Program };

long long steadyNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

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
    // Where the time goes, on standard error: the parent reads only standard output.
    const auto stage = [&clock](const char *name) {
        std::fprintf(stderr, "%s %.3f\n", name, clock.nsecsElapsed() / 1e6);
    };
    stage("application");
    if (kind == Child::Program) {
        ProductDatabase::instance();
        stage("database");
        AppTranslator::instance()->load(SettingsStore::instance()->language());
        stage("translator");
        window = std::make_unique<MainWindow>();
    } else if (kind == Child::Label) {
        window = std::make_unique<QLabel>(QStringLiteral("TarvikController"));
    } else {
        window = std::make_unique<QWidget>();
    }
    // show() polishes and lays out the window, grab() paints all of it: together the
    // work of its first complete picture. What the window leaves for after that
    // picture (queued during the paint) is not part of the start-up.
    stage("built");
    window->show();
    stage("shown");
    window->grab();
    const double painted = clock.nsecsElapsed() / 1e6;
    const long long paintedAt = steadyNanoseconds();
    stage("painted");
    // The pages that follow the first picture, built here at once rather than one per
    // turn of the event loop: the time until the whole program is there.
    double complete = painted;
    if (auto *main = dynamic_cast<MainWindow *>(window.get())) {
        main->finishBuilding();
        complete = clock.nsecsElapsed() / 1e6;
    }
    std::printf("%.3f %.3f %lld\n", painted, complete, paintedAt);
    return 0;
}

struct Figures
{
    double painted = 0;
    double complete = 0;
    double launched = 0; // from starting the process to the painted window
};

// Five runs of `program` (with `arguments`); the median of each figure. The child
// prints its figures on one line; its last field is the steady clock at the painted
// window.
Figures medianOfRuns(const QString &program, const QStringList &arguments)
{
    std::vector<double> painted;
    std::vector<double> complete;
    std::vector<double> launched;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        const long long startedAt = steadyNanoseconds();
        child.start(program, arguments);
        child.waitForFinished(60000);
        const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
        painted.push_back(fields.size() > 1 ? fields.value(0).toDouble() : 0.0);
        complete.push_back(fields.size() > 1 ? fields.value(1).toDouble() : 0.0);
        launched.push_back((fields.last().toLongLong() - startedAt) / 1e6);
    }
    const auto median = [](std::vector<double> &runs) {
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    };
    return {median(painted), median(complete), median(launched)};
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
    const QString self = QString::fromLocal8Bit(argv[0]);
    const double plain = medianOfRuns(self, {QStringLiteral("--plain")}).painted;
    const double label = medianOfRuns(self, {QStringLiteral("--label")}).painted;
    const Figures program = medianOfRuns(self, {QStringLiteral("--program")});
    const double minimal =
        medianOfRuns(
            QCoreApplication::applicationDirPath() + QStringLiteral("/bench_minimal_window"), {})
            .launched;
    std::printf("shell.plain_window_ms: %.1f\n", plain);
    std::printf("shell.label_window_ms: %.1f\n", label);
    std::printf("shell.startup_ms: %.1f\n", program.painted);
    std::printf("shell.startup_ratio: %.2f\n", plain > 0 ? program.painted / plain : 0.0);
    std::printf("shell.startup_ratio_to_label: %.2f\n", label > 0 ? program.painted / label : 0.0);
    std::printf("shell.all_pages_ms: %.1f\n", program.complete);
    std::printf("shell.launch_minimal_ms: %.1f\n", minimal);
    std::printf("shell.launch_startup_ms: %.1f\n", program.launched);
    std::printf("shell.launch_ratio: %.2f\n", minimal > 0 ? program.launched / minimal : 0.0);
    return 0;
}
