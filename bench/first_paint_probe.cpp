// Loaded with LD_PRELOAD into a Qt Widgets program that knows nothing about
// it. From the QApplication constructor on it watches every event; when the
// first paint of a main window has gone through, it writes to the file
// descriptor in AFFINEP_PROBE_FD
//     <ns to the first paint event> <ns to the first frame done>
// counted from AFFINEP_PROBE_T0 (CLOCK_MONOTONIC, ns, taken by the launcher
// just before it forked), and ends the process at once so that the peak
// resident size the launcher reads is that of start-up. With
// AFFINEP_PROBE_SMAPS=FILE it first copies /proc/self/smaps there.
//
// "Frame done" is when the event loop gets back to posted work after the
// first paint: every widget of that paint pass has been painted and the
// backing store flushed by then.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace {

std::int64_t NowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t EnvNumber(const char* name, std::int64_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoll(v, nullptr, 10) : fallback;
}

class TFirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (PaintNs == 0 && event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* top = static_cast<QWidget*>(watched)->window();
            if (top && top->inherits("QMainWindow")) {
                PaintNs = NowNs();
                QMetaObject::invokeMethod(
                    this, [this] { Report(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void Report()
    {
        const std::int64_t doneNs = NowNs();
        const std::int64_t t0 = EnvNumber("AFFINEP_PROBE_T0", 0);
        const int fd = static_cast<int>(EnvNumber("AFFINEP_PROBE_FD", 2));
        char line[96];
        const int n = std::snprintf(line, sizeof line, "%lld %lld\n", static_cast<long long>(PaintNs - t0),
                                    static_cast<long long>(doneNs - t0));
        if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0)
            _exit(3);
        // Where the resident memory is, for a closer look at a start.
        if (const char* smaps = std::getenv("AFFINEP_PROBE_SMAPS"); smaps && *smaps) {
            if (FILE* in = std::fopen("/proc/self/smaps", "r")) {
                if (FILE* out = std::fopen(smaps, "w")) {
                    char buf[8192];
                    size_t got;
                    while ((got = std::fread(buf, 1, sizeof buf, in)) > 0)
                        std::fwrite(buf, 1, got, out);
                    std::fclose(out);
                }
                std::fclose(in);
            }
        }
        // No teardown: what is measured is start-up, not shutdown.
        _exit(0);
    }

    std::int64_t PaintNs = 0;
};

void InstallWatch()
{
    if (!std::getenv("AFFINEP_PROBE_T0"))
        return; // loaded by accident into something else: stay out of the way
    QCoreApplication::instance()->installEventFilter(new TFirstPaintWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatch)
