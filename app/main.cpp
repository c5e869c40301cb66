#include "app/form1.h"
#include "app/programfonts.h"
#include "app/programicon.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

#ifdef Q_OS_UNIX
// A launcher may start the program with a standard stream closed. The next file opened would
// take its number, the X connection among them, and Qt's warnings on standard error would go
// into the X protocol and stall it for ever: a closed stream is opened on /dev/null first.
void openClosedStandardStreams()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is the stream's own, the streams below it being open by now.
        // Where there is no /dev/null (a bare chroot) the stream stays closed, as it came.
        open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}
#endif

// At a large scale factor on a small screen the designed size can exceed the screen: the
// window then opens at the size that fits its screen's free area, frame and all, and the
// figure follows as on any resize. Until the window manager has framed the window its frame
// counts as nothing, and the window is moved only once the window manager has placed it.
void fitIntoAvailableArea(QWidget &window)
{
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QSize fitted = client.size().boundedTo(available.size().shrunkBy(margins));
    if (fitted != client.size())
        window.resize(fitted);
    if (!window.isVisible())
        return;
    QRect placed(frame.topLeft(), fitted.grownBy(margins));
    placed.moveTo(qBound(available.left(), placed.left(), available.right() - placed.width() + 1),
                  qBound(available.top(), placed.top(), available.bottom() - placed.height() + 1));
    if (placed.topLeft() != frame.topLeft())
        window.move(placed.topLeft());
}

/// Fits the window again at its first exposure, when its frame and its place are known.
class FitAtFirstExposure : public QObject
{
public:
    explicit FitAtFirstExposure(QWidget &window) : m_window(window)
    {
        window.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            fitIntoAvailableArea(m_window);
        }
        return false;
    }

private:
    QWidget &m_window;
};

}

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    openClosedStandardStreams();
#endif
    useProgramFontConfiguration();
    QApplication application(argc, argv);
    // The application name is the X11 window class, which the desktop entry's
    // StartupWMClass names; the desktop file name is the Wayland app id. Docks and task
    // switchers match the window to its entry and icon by them.
    QApplication::setApplicationName(QStringLiteral("pythagoras"));
    QApplication::setApplicationVersion(QStringLiteral(PYTHAGORAS_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PYTHAGORAS_DESKTOP_ID));

    Form1 form;
    fitIntoAvailableArea(form);
    // Creates the native window, so that the filter is in place before any exposure.
    form.winId();
    FitAtFirstExposure fitAtFirstExposure(form);
    form.show();
    // Qt has sent the map request and waited for the X server to take it; the window manager
    // frames and maps the window now, and the first exposure comes milliseconds later. The
    // icon, a property of the window that the window manager reads again when it changes, is
    // given in that wait; given before the native window was made, its six images were made
    // into that property twice, as the window was made and as the icon was set on it.
    QApplication::setWindowIcon(programIcon());
    return QApplication::exec();
}
