#include "StashwellUI/Controls/DialogWindow.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace sw {

namespace {

class MinimiseRefusal final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *dialog = static_cast<QWidget *>(watched);
            // Shown again after the window manager has finished minimising it: a state set while
            // it still sends the change would be overtaken by it.
            if (dialog->isMinimized())
                QMetaObject::invokeMethod(
                    dialog,
                    [dialog] {
                        if (dialog->isMinimized() && dialog->isVisible())
                            dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void keepFromMinimising(QWidget &dialog) { dialog.installEventFilter(new MinimiseRefusal(&dialog)); }

}  // namespace sw
