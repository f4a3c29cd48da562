// Starts the real main window, or a bare one, and quits as soon as it is on screen; bench/run.sh
// times the whole process. Prints the peak resident memory in KiB on the way out.
#include "gui/applicationfont.h"
#include "gui/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// Quits on the turn of the event loop after the window is first exposed, so that its first
// paint is part of the run.
class ExposeWatcher : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    std::unique_ptr<QMainWindow> window;
    if (arguments.size() == 2 && arguments.at(1) == QLatin1String("bare")) {
        window = std::make_unique<QMainWindow>();
    } else if (arguments.size() == 3 && arguments.at(1) == QLatin1String("main")) {
        // As the program's own entry point does.
        QApplication::setFont(ApplicationFont::font());
        window = std::make_unique<MainWindow>(arguments.at(2), nullptr);
    } else {
        std::fprintf(stderr, "usage: startup_bench bare | startup_bench main DIRECTORY\n");
        return 2;
    }

    // The native window is made first, so that no expose event can come before the watcher.
    window->winId();
    ExposeWatcher watcher;
    window->windowHandle()->installEventFilter(&watcher);
    window->show();
    // A window that is never exposed fails the run instead of hanging it.
    QTimer::singleShot(30'000, qApp, [] { QCoreApplication::exit(1); });
    const int exitCode = QApplication::exec();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return exitCode;
}
