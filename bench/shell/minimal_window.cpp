// The smallest Qt Widgets program that shows a window: the launch figures of the start-up
// benchmark compare against it. It prints the steady clock, in nanoseconds, once the
// window is painted; the benchmark subtracts the moment it launched the program.
#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    window.grab();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    return 0;
}
