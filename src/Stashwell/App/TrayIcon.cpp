/*
 * Builds the application's tray icon: four menu actions whose triggered signals are passed on as
 * this object's request signals, plus a click on the icon that asks for the quick save. The menu
 * has no QObject parent and is owned by m_menu. The QSystemTrayIcon is a child of this object, so
 * Qt deletes it with the object. applicationIcon() paints the mark at eight sizes, so hosts and
 * windows pick the closest size instead of scaling one image.
 */
#include "Stashwell/App/TrayIcon.h"

#include "Stashwell/StashwellStrings.h"
#include "StashwellUI/Design/LogoMark.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace sw::app {

// m_menu is declared before m_icon, so it is built first. The icon's constructor calls
// applicationIcon() before the body runs.
TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent), m_menu(std::make_unique<QMenu>()), m_icon(new QSystemTrayIcon(applicationIcon(), this))
{
    using S = StashwellStrings;
    m_quickSave = m_menu->addAction(S::menuQuickSave());
    m_open = m_menu->addAction(S::menuOpenStashwell());
    m_settings = m_menu->addAction(S::menuSettings());
    m_menu->addSeparator();
    m_quit = m_menu->addAction(S::menuQuit());
    connect(m_quickSave, &QAction::triggered, this, &TrayIcon::quickSaveRequested);
    connect(m_open, &QAction::triggered, this, &TrayIcon::openRequested);
    connect(m_settings, &QAction::triggered, this, &TrayIcon::settingsRequested);
    connect(m_quit, &QAction::triggered, this, &TrayIcon::quitRequested);

    // The tray only shows the menu; m_menu keeps owning it and frees it when this object is
    // destroyed.
    m_icon->setContextMenu(m_menu.get());
    // The name hosts read out and show on hover.
    m_icon->setToolTip(QStringLiteral("Stashwell"));
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click (Trigger) asks for the quick save. Double, middle and context clicks
        // do nothing here, and the context click still opens the menu.
        if (reason == QSystemTrayIcon::Trigger)
            emit quickSaveRequested();
    });
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

QIcon TrayIcon::applicationIcon()
{
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        // A new QPixmap's pixels are undefined, so it is cleared first; anything the mark leaves
        // unpainted stays see-through.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        sw::LogoMark::paint(painter, QRectF(0, 0, side, side), true);
        // The painter is ended before the pixmap is handed to the icon, so every stroke is in the
        // pixmap that gets added.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void TrayIcon::show() { m_icon->show(); }

bool TrayIcon::isVisible() const { return m_icon->isVisible(); }

QRect TrayIcon::geometry() const { return m_icon->geometry(); }

}  // namespace sw::app
