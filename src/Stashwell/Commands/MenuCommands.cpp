/*
 * Builds the library window's File, Edit and Library menus from twelve actions that are children
 * of this object. Each action's triggered signal runs a lambda set up through makeAction. The
 * three menus have no parent, so the destructor frees them. Undo and Redo follow whichever
 * QUndoStack bindUndoStack() last gave. followUndoStack() tears down and rebuilds the connections
 * to it, and keeps the actions' enabled state and titles in step. Cut, Copy, Paste and Select All
 * look up the focused widget's slot by name when they fire, so they work with any widget that has
 * such a slot.
 */
#include "Stashwell/Commands/MenuCommands.h"

#include "StashKit/Curator.h"
#include "Stashwell/Router/Router.h"
#include "Stashwell/StashwellStrings.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QUndoStack>
#include <QWidget>

namespace sw::app {

MenuCommands::MenuCommands(Curator &curator, std::function<Router &()> router, Hooks hooks, QObject *parent)
    : QObject(parent), m_curator(curator), m_router(std::move(router)), m_hooks(std::move(hooks))
{
    using S = StashwellStrings;

    // The Router is looked up each time the action fires, not in the constructor. An empty string
    // asks for the sheet with an empty field.
    m_saveLink = makeAction(S::menuSaveLink(), [this] { m_router().setSavingLink(QString()); });
    m_saveLink->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_settings = makeAction(S::menuSettings(), [this] {
        if (m_hooks.openSettings)
            m_hooks.openSettings();
    });
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // With these roles, platforms that have an application menu can move Settings and Quit into
    // it; elsewhere they stay in File.
    m_settings->setMenuRole(QAction::PreferencesRole);
    m_close = makeAction(S::menuClose(), [this] {
        if (m_hooks.closeWindow)
            m_hooks.closeWindow();
    });
    m_close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_quit = makeAction(S::menuQuit(), [this] {
        if (m_hooks.quit)
            m_hooks.quit();
    });
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setMenuRole(QAction::QuitRole);

    m_undo = makeAction(S::menuUndo(), [this] {
        // m_undoStack is a QPointer, so it reads null both before a stack is bound and after the
        // bound stack is deleted.
        if (m_undoStack)
            m_undoStack->undo();
    });
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = makeAction(S::menuRedo(), [this] {
        if (m_undoStack)
            m_undoStack->redo();
    });
    m_redo->setShortcut(QKeySequence::Redo);
    // The result of sendToFocus is dropped: when the focused widget has no such slot, the shortcut
    // does nothing.
    m_cut = makeAction(S::menuCut(), [] { sendToFocus("cut"); });
    m_cut->setShortcut(QKeySequence::Cut);
    m_copy = makeAction(S::menuCopy(), [] { sendToFocus("copy"); });
    m_copy->setShortcut(QKeySequence::Copy);
    m_paste = makeAction(S::menuPaste(), [] { sendToFocus("paste"); });
    m_paste->setShortcut(QKeySequence::Paste);
    m_selectAll = makeAction(S::menuSelectAll(), [] { sendToFocus("selectAll"); });
    m_selectAll->setShortcut(QKeySequence::SelectAll);

    // Each choice starts a download task of its own; the Curator refuses what is already under way.
    m_downloadMissing = makeAction(S::menuDownloadMissing(), [this] { m_curator.downloadMissing(); });
    m_emptyTrash = makeAction(S::menuEmptyTrash(), [this] { m_router().requestEmptyTrash(); });

    // These menus have no QObject parent, so they must be freed by the destructor.
    m_fileMenu = new QMenu(S::menuFile());
    m_fileMenu->addAction(m_saveLink);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_settings);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_close);
    m_fileMenu->addAction(m_quit);

    m_editMenu = new QMenu(S::menuEdit());
    m_editMenu->addAction(m_undo);
    m_editMenu->addAction(m_redo);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_cut);
    m_editMenu->addAction(m_copy);
    m_editMenu->addAction(m_paste);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_selectAll);

    m_libraryMenu = new QMenu(S::menuLibrary());
    m_libraryMenu->addAction(m_downloadMissing);
    m_libraryMenu->addSeparator();
    m_libraryMenu->addAction(m_emptyTrash);

    // With no stack bound yet, this disables Undo and Redo and gives them their plain titles.
    followUndoStack();
}

// The actions are children of this object and Qt deletes them; only the parentless menus need
// freeing here.
MenuCommands::~MenuCommands()
{
    delete m_fileMenu;
    delete m_editMenu;
    delete m_libraryMenu;
}

QAction *MenuCommands::makeAction(const QString &text, std::function<void()> run)
{
    auto *action = new QAction(text, this);
    // `this` is the context of the connection, so it ends when MenuCommands is destroyed and `run`
    // cannot outlive the captures it holds.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

void MenuCommands::install(QMenuBar &bar)
{
    // The same three menus are added each time, so calling install on a second bar shares them
    // rather than copying them.
    bar.addMenu(m_fileMenu);
    bar.addMenu(m_editMenu);
    bar.addMenu(m_libraryMenu);
}

QString MenuCommands::undoTitle(const QString &step)
{
    // The step's name goes into the language's own sentence: a prefix reads right in English only.
    return step.isEmpty() ? StashwellStrings::menuUndo() : StashwellStrings::menuUndoStep(step);
}

QString MenuCommands::redoTitle(const QString &step)
{
    // The same rule as undoTitle: an empty step gives the plain "Redo".
    return step.isEmpty() ? StashwellStrings::menuRedo() : StashwellStrings::menuRedoStep(step);
}

void MenuCommands::bindUndoStack(QUndoStack *stack)
{
    m_undoStack = stack;
    // Passing null unbinds the stack: the actions are disabled and get their plain titles.
    followUndoStack();
}

void MenuCommands::followUndoStack()
{
    // The old stack's connections are dropped first; otherwise a stack bound earlier would keep
    // changing Undo and Redo after the switch.
    for (const QMetaObject::Connection &connection : std::as_const(m_undoConnections))
        disconnect(connection);
    m_undoConnections.clear();
    QUndoStack *stack = m_undoStack.data();
    m_undo->setEnabled(stack && stack->canUndo());
    m_redo->setEnabled(stack && stack->canRedo());
    // The titles are set from the stack's current state here, because the signals connected below
    // only report later changes.
    m_undo->setText(undoTitle(stack ? stack->undoText() : QString()));
    m_redo->setText(redoTitle(stack ? stack->redoText() : QString()));
    if (!stack)
        return;
    m_undoConnections.append(connect(stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled));
    m_undoConnections.append(connect(stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled));
    // The items are named after the step they would undo or redo.
    m_undoConnections.append(connect(stack, &QUndoStack::undoTextChanged, m_undo,
                                     [this](const QString &name) { m_undo->setText(undoTitle(name)); }));
    m_undoConnections.append(connect(stack, &QUndoStack::redoTextChanged, m_redo,
                                     [this](const QString &name) { m_redo->setText(redoTitle(name)); }));
    // Qt removes the stack's connections when it is destroyed, and the QPointer turns null.
    // Without this handler, the actions would keep the dead stack's enabled state and step names.
    m_undoConnections.append(connect(stack, &QObject::destroyed, this, [this] {
        m_undo->setEnabled(false);
        m_redo->setEnabled(false);
        m_undo->setText(StashwellStrings::menuUndo());
        m_redo->setText(StashwellStrings::menuRedo());
    }));
}

bool MenuCommands::sendToFocus(const char *slot)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // Only a slot with no arguments matches; for example "paste" is looked up as "paste()".
    const QByteArray signature = QByteArray(slot) + "()";
    const int index = focus->metaObject()->indexOfMethod(signature.constData());
    // A missing method (index below 0) is rejected, and so is a signal of that name, so that the
    // call never emits a signal instead of running a slot.
    if (index < 0 || focus->metaObject()->method(index).methodType() == QMetaMethod::Signal)
        return false;
    // DirectConnection runs the slot immediately, inside the action's trigger; the return value
    // tells whether the call went through.
    return QMetaObject::invokeMethod(focus, slot, Qt::DirectConnection);
}

}  // namespace sw::app
