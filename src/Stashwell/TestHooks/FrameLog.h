#pragma once

// For the benchmark that times inputs on a real X server: when each input reached the program and
// when each frame that followed was handed to the display, so that the program's own share of an
// input's time on screen stands apart from the X server's (which takes the frame and shows it) and
// from the way the input went there. Installed on the application under the test hooks only.
//
// One line a frame, written once the frame is handed over (nothing is written between an input and
// its frame): "<input> <start> <end>", milliseconds on the system's monotonic clock (the one every
// process shares): the first input since the last frame (-1 when none came), and when the frame
// began and ended painting. A frame is a window's update request that painted something. Its end
// is when the request's delivery returned, just after the hand-over: it counts a wait for the
// processor there, when the X server woken by the frame took this thread's.

#include <QFile>
#include <QObject>

namespace sw::app {

class FrameLog final : public QObject {
    Q_OBJECT
public:
    // Appends to the file at `path`; logs nothing when it cannot be opened.
    explicit FrameLog(const QString &path, QObject *parent = nullptr);

    // Milliseconds on the monotonic clock.
    static double nowMs();

    // Frames logged so far.
    int frames() const { return m_frames; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frame(QObject *window, QEvent *event);

    QFile m_file;
    double m_input = -1;       // the first input since the last frame
    bool m_inFrame = false;    // a frame is being painted (its update request is delivered)
    bool m_painted = false;    // and has painted something
    int m_frames = 0;
};

}  // namespace sw::app
