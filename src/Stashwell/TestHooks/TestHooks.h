#pragma once

// Settings that only the end-to-end tests use, read from the environment and only while
// STASHWELL_TEST_HOOKS is "1", so that a user's environment never changes what the application
// does:
//
//   STASHWELL_TEST_API_BASE   the FxTwitter API address (a loopback server of the test)
//   STASHWELL_TEST_STATE      a file that TestStateWriter keeps holding what the windows show, for a
//                             test that drives the program from outside and cannot look inside it
//   STASHWELL_TEST_STATE_SAVES "0": that file leaves out the saves shown, whose listing grows with
//                             the library, and is written only when missing (a benchmark that
//                             times the window on a large library asks for it by removing it)
//   STASHWELL_TEST_FRAMES     a file that FrameLog appends each frame to, with the input it follows

//
// main() is the one place that knows of them: it reads them, installs the frame log on the
// application before anything else runs, and starts the state writer once the application has.

#include "Capture/Url.h"

#include <QString>

#include <memory>
#include <optional>

class QCoreApplication;
class QObject;

namespace sw::app {

class StashwellApp;

struct TestHooks {
    std::optional<Url> apiBase;
    QString stateFile;
    bool stateListsSaves = true;
    QString frameLog;

    static TestHooks fromEnvironment();

    // The frame log, when asked for, as the application's last event filter (the one that sees
    // an event first), owned by the application.
    void installFrameLog(QCoreApplication &application) const;
    // The state writer, when asked for, on the started application; it must go before the
    // application does.
    std::unique_ptr<QObject> startStateWriter(StashwellApp &app) const;
};

}  // namespace sw::app
