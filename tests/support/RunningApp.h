#pragma once

// The application started inside the test process on a home in a temporary folder, in one
// language, its FxTwitter API on a loopback server of the test; no desktop questions, no tray.

#include "HttpServer.h"

#include "Capture/CaptureStrings.h"
#include "StashKit/Curator.h"
#include "Stashwell/App/StashwellApp.h"
#include "Stashwell/Preferences/AppLanguage.h"
#include "Stashwell/Preferences/Preferences.h"
#include "Stashwell/StashwellStrings.h"
#include "StashwellUI/StashwellUIStrings.h"

#include <QTemporaryDir>

#include <memory>

namespace sw::test {

struct RunningApp {
    QTemporaryDir dir;
    HttpServer server;
    std::unique_ptr<app::StashwellApp> app;

    explicit RunningApp(app::AppLanguage language)
    {
        if (!server.listen())
            qFatal("the loopback server does not listen");
        app::StashwellApp::Options options;
        options.preferencesPath = dir.filePath(QStringLiteral("config/preferences.json"));
        options.folders = Curator::Folders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("Videos"))};
        options.askDesktop = options.tray = false;
        options.apiBase = Url::parse(server.url(QString()).toString());
        app::Preferences preferences(options.preferencesPath);
        preferences.setValue(app::Preferences::networkRoute, QStringLiteral("direct"));
        language.apply(preferences);
        // The tables keep the language they loaded first in a process: each run loads its own.
        const QString table = language.tableLanguage().value_or(QStringLiteral("en"));
        for (StringTable *strings : {&StashwellStrings::table(), &StashwellUIStrings::table(), &CaptureStrings::table()})
            strings->loadLanguage(table);
        app = std::make_unique<app::StashwellApp>(options);
        app->start();
    }
};

}  // namespace sw::test
