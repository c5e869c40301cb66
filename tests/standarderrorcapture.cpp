#include "standarderrorcapture.h"

#include <QtGlobal>

#include <unistd.h>

StandardErrorCapture::StandardErrorCapture()
    : m_captured(std::tmpfile()), m_previous(dup(STDERR_FILENO))
{
    std::fflush(stderr);
    if (!m_captured || m_previous == -1 || dup2(fileno(m_captured), STDERR_FILENO) == -1)
        qFatal("standard error cannot be captured");
}

StandardErrorCapture::~StandardErrorCapture()
{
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
