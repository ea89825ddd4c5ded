#pragma once

// What the running application shows, written to a file for a test that drives the real program
// from outside (keys and clicks through the X server) and cannot look into its widgets. Made only
// when the test hooks ask for it (TestHooks::stateFile); a user's run never has one.
//
// Every 50 ms what is cheap to tell is worked out (the windows, the focus, the sheet, the cells on
// screen) and, when the state differs from the last one written, the file is replaced at once
// (written aside and renamed). The list of every save shown, which grows with the library, is
// listed again only after the library page says that the shelf, the filter or the search changed,
// so that a test that drives a large library measures the program and not this hook. One JSON
// object:
//
//   active     the class of the active window ("" when none of ours is)
//   focus      the class of the widget with the keyboard focus
//   query      the library page's search text
//   empty      whether the shelf shows its empty state
//   sheet      the Save Link sheet's page while a sheet is up: {"url", "phase": "typing"|"fetching"|
//              "found"}, or null
//   quickSave  what the quick save's popup shows: "looking", "found", "refused", "saved" or
//              "nothingCopied"; null while it is hidden
//   saves      the texts of the saves the shelf shows for the filter and the search, in its order
//              (always empty when the writer is told not to list them)
//   cells      the cards and rows of the shelf's sections on screen, in shelf order: {"text", "x",
//              "y"} with the centre of the cell in screen coordinates (the home's latest save,
//              drawn on its own, is none of them)
//   language   the interface language in use ("en", "ja", ...)
//   menu       the items of the popup menu on screen: {"text", "x", "y"}, empty when none is open
//   points     "trayIcon": the centre of the tray icon while it shows
//   areas      rectangles on screen ({"x", "y", "width", "height"}) that a benchmark watches for
//              frames, each present while shown: "shelf" (the shelf's viewport), "bar" (the shelf
//              bar)
//   widgets    every shown widget with an accessible name, and every text field, in every shown
//              window, and the items of a shown menu bar: {"name", "role" (a QAccessible::Role),
//              "class", "parent" (its parent's class), "window" (its window's class), "x", "y",
//              "width", "height" (its visible part on screen; a window's whole), "focus"}, and "text" for a text
//              field. Whatever a person can name or type into is found here, by what it says.
//
// All of it is read through the application's public face (its pages, their views and presenters)
// and through the accessible interfaces, never by searching a window's children for a class.

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

namespace sw::app {

class StashwellApp;

class TestStateWriter final : public QObject {
    Q_OBJECT
public:
    // Without `listsSaves` the saves shown are never listed ("saves" stays empty) and the file is
    // written only while it is missing: whoever reads it removes it to ask for the state as it
    // stands, and nothing is worked out in between.
    TestStateWriter(StashwellApp &app, QString path, bool listsSaves = true, QObject *parent = nullptr);

    // The state as it stands.
    QJsonObject state() const;

    // Writes the file now when the state changed (the timer's work).
    void write();
    // Figures for tests: the files written, and the times the saves shown were listed.
    int writes() const { return m_writes; }
    int savesListed() const { return m_savesListed; }

private:
    // Everything but the saves.
    QJsonObject shownState() const;
    QJsonArray savesShown() const;
    QJsonObject points() const;
    QJsonObject areas() const;

    StashwellApp &m_app;
    QString m_path;
    QByteArray m_shown;          // the last state without the saves
    QByteArray m_saves;          // the saves' list
    bool m_unwritten = true;     // either differs from the file
    bool m_savesStale = true;    // the page changed what it shows since the list was made
    bool m_listsSaves = true;
    int m_writes = 0;
    int m_savesListed = 0;
    QTimer m_timer;
};

}  // namespace sw::app
