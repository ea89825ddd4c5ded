#pragma once

// Widgets shown as though their parent were being shown with them.
//
// A widget shown on its own, while the pointer last moved inside its window, has Qt ask the
// window system where the pointer is (to send it an enter event if it came up under the pointer).
// On X that is a round trip, and it waits for whatever the server is busy with: a few of them
// between an input and its frame hold the frame back by milliseconds. Qt skips the question for
// children shown together with their parent; while a ShownWithParent stands, the children of
// `parent` shown are taken as such. A widget that comes up under a still pointer then takes its
// hover at the pointer's next move, as a child shown with its parent does.
//
// For children of a visible parent, shown in one step of the main thread.

#include <QPointer>
#include <QWidget>

namespace sw {

class ShownWithParent {
public:
    explicit ShownWithParent(QWidget *parent);
    ~ShownWithParent();
    ShownWithParent(const ShownWithParent &) = delete;
    ShownWithParent &operator=(const ShownWithParent &) = delete;

private:
    QPointer<QWidget> m_parent;
    bool m_wasShowing = false;
};

}  // namespace sw
