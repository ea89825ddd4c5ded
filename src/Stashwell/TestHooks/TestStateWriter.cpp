#include "Stashwell/TestHooks/TestStateWriter.h"

#include "Shelf/ShelfItem.h"
#include "Stashwell/App/InterfaceLanguage.h"
#include "Stashwell/App/StashwellApp.h"
#include "Stashwell/App/TrayIcon.h"
#include "Stashwell/Pages/Library/LibraryPage.h"
#include "Stashwell/Pages/Library/LibraryPageView.h"
#include "Stashwell/Pages/QuickSave/QuickSaveHost.h"
#include "Stashwell/Pages/SaveLink/SaveLinkPage.h"
#include "Stashwell/Pages/SaveLink/SaveLinkPresenter.h"
#include "StashwellUI/Shelf/ShelfBar.h"
#include "StashwellUI/Shelf/ShelfSurface.h"
#include "StashwellUI/Shelf/ShelfTemplate.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMenu>
#include <QSaveFile>
#include <QSystemTrayIcon>

namespace sw::app {

namespace {

QString className(const QObject *object) { return object ? QString::fromLatin1(object->metaObject()->className()) : QString(); }

// The Save Link sheet's page while a sheet is up.
QJsonValue sheetState(const SaveLinkPresenter *sheets)
{
    const SaveLinkPage *page = sheets ? sheets->page() : nullptr;
    if (!page)
        return QJsonValue::Null;
    const SaveLinkPhase &phase = page->phase();
    const char *name = phase.isFound() ? "found" : phase.isFetching() ? "fetching" : "typing";
    return QJsonObject{{QStringLiteral("url"), page->url()}, {QStringLiteral("phase"), QString::fromLatin1(name)}};
}

// What the quick save's popup shows of the clipboard, or null while it is hidden.
QJsonValue quickSaveState(const QuickSaveHost &host)
{
    if (!host.isShown() || !host.page())
        return QJsonValue::Null;
    static constexpr const char *names[] = {"looking", "found", "refused", "saved", "nothingCopied"};
    return QString::fromLatin1(names[host.page()->state().value().index()]);
}

QJsonObject point(QPoint centre) { return QJsonObject{{QStringLiteral("x"), centre.x()}, {QStringLiteral("y"), centre.y()}}; }

QJsonObject rectangle(const QRect &rect)
{
    return QJsonObject{{QStringLiteral("x"), rect.x()},
                       {QStringLiteral("y"), rect.y()},
                       {QStringLiteral("width"), rect.width()},
                       {QStringLiteral("height"), rect.height()}};
}

// The painted cards and rows of the shelf's sections on screen, which are no widgets.
QJsonArray shownCells(const ShelfSurface &surface)
{
    QJsonArray out;
    if (!surface.isVisible())
        return out;
    const QRect shown = surface.viewport()->rect();
    for (const ShelfGeometry::Visible &visible : surface.visibleItems()) {
        for (qsizetype i = visible.items.first; i < visible.items.last; ++i) {
            const ShelfItem *item = surface.item(visible.block, i);
            const QRect cell = surface.itemRect(visible.block, i).toAlignedRect().intersected(shown);
            if (!item || cell.isEmpty())
                continue;
            QJsonObject shownCell = point(surface.viewport()->mapToGlobal(cell.center()));
            shownCell.insert(QStringLiteral("text"), item->save().post().text);
            out.append(shownCell);
        }
    }
    return out;
}

// Where a shown widget lies on screen.
void insertArea(QJsonObject &into, const QString &name, const QWidget &widget)
{
    if (widget.isVisible())
        into.insert(name, rectangle(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size())));
}

// The items of the popup menu on screen (a menu of the menu bar, the tray's, a picker's).
QJsonArray openMenu()
{
    QJsonArray out;
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return out;
    for (QAction *action : menu->actions()) {
        const QRect rect = menu->actionGeometry(action);
        if (action->isSeparator() || rect.isEmpty())
            continue;
        QJsonObject item = point(menu->mapToGlobal(rect.center()));
        item.insert(QStringLiteral("text"), action->text());
        out.append(item);
    }
    return out;
}

// One shown thing as assistive technologies read it, with where its visible part lies on screen.
QJsonObject shownThing(const QAccessibleInterface &accessible, const QString &name, const QString &className,
                       const QString &parent, const QWidget &window, const QRect &onScreen, bool focus)
{
    QJsonObject item = rectangle(onScreen);
    item.insert(QStringLiteral("name"), name);
    item.insert(QStringLiteral("role"), int(accessible.role()));
    item.insert(QStringLiteral("class"), className);
    item.insert(QStringLiteral("parent"), parent);
    item.insert(QStringLiteral("window"), sw::app::className(&window));
    item.insert(QStringLiteral("focus"), focus);
    return item;
}

// The shown widgets that a person could name or type into, in every shown window, and the items
// of a shown menu bar (its menus' titles, which are no widgets): what assistive technologies read
// of each (its role and name; a text field's text), where its visible part lies on screen and
// whether it has the keyboard. Read through the accessible interfaces, so that a test finds a
// control by what it says, as a person does, and not by how it is built.
QJsonArray shownWidgets()
{
    QJsonArray out;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized() || qobject_cast<QMenu *>(window))
            continue;
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *widget : widgets) {
            if (!widget->isVisible())
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            if (!accessible)
                continue;
            const QAccessible::Role role = accessible->role();
            const bool editable = role == QAccessible::EditableText;
            const QString name = accessible->text(QAccessible::Name);
            if (name.isEmpty() && !editable && role != QAccessible::MenuBar)
                continue;
            // A window is shown whole; a widget's region leaves out what lies over it.
            const QRect shown = widget->isWindow() ? widget->rect() : widget->visibleRegion().boundingRect();
            if (shown.isEmpty())
                continue;
            if (!name.isEmpty() || editable) {
                QJsonObject item = shownThing(*accessible, name, className(widget), className(widget->parentWidget()), *window,
                                              QRect(widget->mapToGlobal(shown.topLeft()), shown.size()), widget->hasFocus());
                if (editable)
                    item.insert(QStringLiteral("text"), accessible->text(QAccessible::Value));
                out.append(item);
            }
            if (role != QAccessible::MenuBar)
                continue;
            for (int i = 0; i < accessible->childCount(); ++i) {
                QAccessibleInterface *menu = accessible->child(i);
                if (!menu || menu->state().invisible || menu->rect().isEmpty())
                    continue;
                out.append(shownThing(*menu, menu->text(QAccessible::Name), className(menu->object()), className(widget),
                                      *window, menu->rect(), false));
            }
        }
    }
    return out;
}

}  // namespace

TestStateWriter::TestStateWriter(StashwellApp &app, QString path, bool listsSaves, QObject *parent)
    : QObject(parent), m_app(app), m_path(std::move(path)), m_listsSaves(listsSaves)
{
    if (!m_listsSaves) {
        m_savesStale = false;
        m_saves = "[]";
    }
    // The saves shown follow the shelf's projection, the filter and the search, nothing else.
    const auto stale = [this] { m_savesStale = m_listsSaves; };
    LibraryPage &page = m_app.libraryPage();
    connect(&page, &LibraryPage::shelfChanged, this, stale);
    connect(&page, &LibraryPage::filterChanged, this, stale);
    connect(&page, &LibraryPage::queryChanged, this, stale);
    connect(&m_timer, &QTimer::timeout, this, &TestStateWriter::write);
    m_timer.start(50);
}

QJsonObject TestStateWriter::shownState() const
{
    const ShelfTemplate &shelf = m_app.libraryView().content();
    return QJsonObject{
        {QStringLiteral("active"), className(QApplication::activeWindow())},
        {QStringLiteral("focus"), className(QApplication::focusWidget())},
        {QStringLiteral("query"), m_app.libraryPage().query()},
        {QStringLiteral("empty"), shelf.isVisible() && shelf.isEmpty()},
        {QStringLiteral("sheet"), sheetState(m_app.saveLinkSheets())},
        {QStringLiteral("quickSave"), quickSaveState(m_app.quickSaveHost())},
        {QStringLiteral("cells"), shownCells(shelf.surface())},
        {QStringLiteral("language"), InterfaceLanguage::inUse()},
        {QStringLiteral("menu"), openMenu()},
        {QStringLiteral("points"), points()},
        {QStringLiteral("areas"), areas()},
        {QStringLiteral("widgets"), shownWidgets()},
    };
}

QJsonArray TestStateWriter::savesShown() const
{
    QJsonArray texts;
    for (const ShelfItem &item : m_app.libraryPage().visibleItems())
        texts.append(item.save().post().text);
    return texts;
}

QJsonObject TestStateWriter::state() const
{
    QJsonObject state = shownState();
    state.insert(QStringLiteral("saves"), savesShown());
    return state;
}

QJsonObject TestStateWriter::points() const
{
    QJsonObject out;
    if (const TrayIcon *tray = m_app.tray(); tray && tray->isVisible()) {
        const QRect icon = tray->icon()->geometry();
        if (!icon.isEmpty())
            out.insert(QStringLiteral("trayIcon"), point(icon.center()));
    }
    return out;
}

QJsonObject TestStateWriter::areas() const
{
    QJsonObject out;
    const LibraryPageView &view = m_app.libraryView();
    insertArea(out, QStringLiteral("shelf"), *view.content().surface().viewport());
    insertArea(out, QStringLiteral("bar"), view.bar());
    return out;
}

void TestStateWriter::write()
{
    // Told to leave the saves out (a benchmark), it works only when asked, while the file is
    // missing: the hook then costs nothing while an input is being timed.
    if (!m_listsSaves) {
        if (QFileInfo::exists(m_path))
            return;
        m_unwritten = true;
    }
    QByteArray shown = QJsonDocument(shownState()).toJson(QJsonDocument::Compact);
    if (shown != m_shown) {
        m_shown = shown;
        m_unwritten = true;
    }
    if (m_savesStale) {
        m_savesStale = false;
        ++m_savesListed;
        QByteArray saves = QJsonDocument(savesShown()).toJson(QJsonDocument::Compact);
        if (saves != m_saves) {
            m_saves = std::move(saves);
            m_unwritten = true;
        }
    }
    if (!m_unwritten)
        return;
    // The object without the saves, with them as its last member: "{...}" becomes
    // "{...,"saves":[...]}".
    QByteArray text = shown;
    text.chop(1);
    if (text.size() > 1)
        text += ',';
    text += "\"saves\":" + m_saves + '}';
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return;   // tried again at the next tick
    m_unwritten = false;
    ++m_writes;
}

}  // namespace sw::app
