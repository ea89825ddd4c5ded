#include "Stashwell/Window/SettingsWindow.h"

#include "Stashwell/StashwellStrings.h"
#include "Stashwell/Window/ClearTitleBar.h"
#include "Stashwell/Window/WindowPlacement.h"
#include "StashwellUI/Controls/DialogWindow.h"
#include "StashwellUI/Controls/PlainScrollArea.h"
#include "StashwellUI/Design/LogoMark.h"
#include "StashwellUI/Design/Tokens.h"

#include <QLabel>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace sw::app {

namespace {

QWidget *makePlaceholder()
{
    auto *placeholder = new QWidget;
    auto *layout = new QVBoxLayout(placeholder);
    layout->addStretch(1);
    layout->addWidget(new sw::LogoMark(48, true), 0, Qt::AlignCenter);
    auto *title = new QLabel(StashwellStrings::settingsTitle());
    title->setFont(sw::Tokens::Typography::title.font());
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return placeholder;
}

}  // namespace

// The page in a scroll area as tall as the page, or as the screen lets the window be: then the page
// scrolls, with the scroll bar beside it rather than over it.
class PageScroller final : public sw::PlainScrollArea {
public:
    explicit PageScroller(QWidget *page)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        setWidgetResizable(false);
        // The page's own controls take the keyboard, never the area around them.
        setFocusPolicy(Qt::NoFocus);
        setWidget(page);
    }

    void setLimit(int height)
    {
        if (height == m_limit)
            return;
        m_limit = height;
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const QSize page = widget() ? widget()->sizeHint() : QSize();
        if (page.height() <= m_limit)
            return page;
        return QSize(page.width() + verticalScrollBar()->sizeHint().width(), m_limit);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int m_limit = QWIDGETSIZE_MAX;
};

SettingsWindow::SettingsWindow(QWidget *parent) : QWidget(parent, sw::fixedWindowFlags)
{
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(StashwellStrings::settingsTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makePlaceholder());
    resize(kWidth, 480);
    ClearTitleBar::apply(*this);
    connect(&sw::Theme::instance(), &sw::Theme::changed, this, qOverload<>(&QWidget::update));
}

void SettingsWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), sw::Tokens::Colors::window());
}

void SettingsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A page that grew (another section, a longer text) must not push the window off the screen.
    if (isVisible())
        WindowPlacement::keepInside(*this, nullptr);
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitPage();
    m_framing.setRemainingTime(kFramingMs);
    WindowPlacement::keepInside(*this, nullptr);
}

void SettingsWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible() && !m_framing.hasExpired()) {
        // The frame is known now: the room left for the page may be less than was assumed.
        fitPage();
        WindowPlacement::keepInside(*this, nullptr);
    }
}

void SettingsWindow::setPage(QWidget *page)
{
    QLayout *layout = this->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_scroller = nullptr;
    m_page = page;
    // A page decides the window's size: its own width, and the height its content needs.
    layout->setSizeConstraint(page ? QLayout::SetFixedSize : QLayout::SetDefaultConstraint);
    if (!page)
        return;
    m_scroller = new PageScroller(page);
    // The page's height follows its content (another tab, a longer text): each time its layout
    // settles, the scroller takes its new height.
    page->installEventFilter(this);
    layout->addWidget(m_scroller);
    fitPage();
}

QWidget *SettingsWindow::page() const { return m_page; }

bool SettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::LayoutRequest) {
        // After the page's own layout has settled.
        QMetaObject::invokeMethod(this, &SettingsWindow::fitPage, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::fitPage()
{
    if (!m_scroller || !m_page)
        return;
    m_page->resize(m_page->sizeHint());
    const QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // The desktop's frame around the window, once it has one; assumed before.
        const int frame = frameGeometry() != geometry()
            ? frameGeometry().height() - height()
            : WindowPlacement::kAssumedTitleBar + WindowPlacement::kAssumedBorder;
        m_scroller->setLimit(std::max(1, screen->availableGeometry().height() - frame));
    }
    m_scroller->updateGeometry();
}

void SettingsWindow::bringToFront(const QWidget *over)
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (page()) {
        fitPage();
        adjustSize();
    }
    WindowPlacement::keepInside(*this, over);
    show();
    raise();
    activateWindow();
}

}  // namespace sw::app
