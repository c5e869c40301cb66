#include "standarderrorcapture.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace {

// Qt's own messages (a painter refused on a window of no width, say) are not the program's
// reports: while a capture lives they go to the standard error from before it, still seen.
int qtMessagesGoTo = -1;
QtMessageHandler handlerBefore = nullptr;

void toStandardErrorBefore(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    const ssize_t written = write(qtMessagesGoTo, line.constData(), std::size_t(line.size()));
    static_cast<void>(written);
}

}

StandardErrorCapture::StandardErrorCapture()
    : m_captured(std::tmpfile()), m_previous(dup(STDERR_FILENO))
{
    std::fflush(stderr);
    if (!m_captured || m_previous == -1 || dup2(fileno(m_captured), STDERR_FILENO) == -1)
        qFatal("standard error cannot be captured");
    qtMessagesGoTo = m_previous;
    handlerBefore = qInstallMessageHandler(toStandardErrorBefore);
}

StandardErrorCapture::~StandardErrorCapture()
{
    qInstallMessageHandler(handlerBefore);
    std::fflush(stderr);
    dup2(m_previous, STDERR_FILENO);
    close(m_previous);
    std::fclose(m_captured);
}

std::string StandardErrorCapture::text() const
{
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    ssize_t read = 0;
    for (off_t offset = 0; (read = pread(fileno(m_captured), buffer, sizeof buffer, offset)) > 0; offset += read)
        text.append(buffer, std::size_t(read));
    return text;
}

std::string StandardErrorCapture::take()
{
    const std::string all = text();
    const std::string taken = all.substr(m_taken);
    m_taken = all.size();
    return taken;
}
