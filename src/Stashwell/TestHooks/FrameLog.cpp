/*
 * Times frames by filtering the application's events. It notes the first input since the last
 * frame, catches each top-level window's update request, delivers that request itself, and appends
 * one line to the log when that delivery painted something.
 */
#include "Stashwell/TestHooks/FrameLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <ctime>

namespace sw::app {

FrameLog::FrameLog(const QString &path, QObject *parent) : QObject(parent), m_file(path)
{
    // With no open file, frame still counts frames but writes nothing.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        m_file.setFileName(QString());
}

double FrameLog::nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool FrameLog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Each input comes to its window first, then to the widget under it.
        if (watched->isWindowType() && m_input < 0)
            m_input = nowMs();
        break;
    case QEvent::Paint:
        if (m_inFrame)
            m_painted = true;
        break;
    case QEvent::UpdateRequest:
        // m_inFrame keeps the request that frame sends again from being caught a second time.
        // Returning true stops the normal delivery, since frame has already made it.
        if (!m_inFrame && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            frame(watched, event);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void FrameLog::frame(QObject *window, QEvent *event)
{
    // The request is delivered from here, to learn when its paint and hand-over end.
    const double start = nowMs();
    m_inFrame = true;
    m_painted = false;
    QCoreApplication::sendEvent(window, event);
    m_inFrame = false;
    // A request that painted nothing is not a frame; the pending input time waits for the next
    // one.
    if (!m_painted)
        return;
    const double end = nowMs();
    ++m_frames;
    if (m_file.isOpen())
        m_file.write(QByteArray::number(m_input, 'f', 3) + ' ' + QByteArray::number(start, 'f', 3) + ' '
                     + QByteArray::number(end, 'f', 3) + '\n');
    m_input = -1;
}

}  // namespace sw::app
