// Starts the real main window, or a bare one, and quits as soon as it is on screen; bench/run.sh
// times the whole process. Prints the peak resident memory in KiB on the way out; with "repaint",
// the median time in ns of a whole repaint of the window once it is on screen instead.
#include "gui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Runs its work on the turn of the event loop after the window is first exposed, so that the
// first paint comes before it.
class ExposeWatcher : public QObject
{
public:
    explicit ExposeWatcher(std::function<void()> work)
        : m_work(std::move(work))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()
            && m_work) {
            QTimer::singleShot(0, qApp, std::exchange(m_work, nullptr));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_work;
};

// The median of a few whole repaints, as when a closed box or menu uncovers the window.
qint64 repaintTime(QWidget *window)
{
    std::vector<qint64> times;
    QElapsedTimer timer;
    for (int run = 0; run < 15; ++run) {
        timer.start();
        window->grab();
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    std::unique_ptr<QMainWindow> window;
    if (arguments.size() == 2 && arguments.at(1) == QLatin1String("bare")) {
        window = std::make_unique<QMainWindow>();
    } else if (arguments.size() == 3
        && (arguments.at(1) == QLatin1String("main")
            || arguments.at(1) == QLatin1String("repaint"))) {
        window = std::make_unique<MainWindow>(arguments.at(2), nullptr);
    } else {
        std::fprintf(stderr, "usage: startup_bench bare | startup_bench main|repaint DIRECTORY\n");
        return 2;
    }

    // The native window is made first, so that no expose event can come before the watcher.
    window->winId();
    const bool repaint = arguments.at(1) == QLatin1String("repaint");
    ExposeWatcher watcher([&window, repaint] {
        if (repaint)
            std::printf("%lld\n", static_cast<long long>(repaintTime(window.get())));
        QCoreApplication::quit();
    });
    window->windowHandle()->installEventFilter(&watcher);
    window->show();
    // A window that is never exposed fails the run instead of hanging it.
    QTimer::singleShot(30'000, qApp, [] { QCoreApplication::exit(1); });
    const int exitCode = QApplication::exec();
    if (repaint)
        return exitCode;

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return exitCode;
}
