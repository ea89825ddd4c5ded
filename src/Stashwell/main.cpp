// Stashwell: an offline library of posts from X and of web pages.

#include "Stashwell/App/IdleHandOff.h"
#include "Stashwell/App/PointerFramePacing.h"
#include "Stashwell/App/QuitDeadline.h"
#include "Stashwell/App/QuitOnSignals.h"
#include "Stashwell/App/SingleInstance.h"
#include "Stashwell/App/StashwellApp.h"
#include "Stashwell/App/TrayIcon.h"
#include "Stashwell/TestHooks/TestHooks.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// How long the way out may take once the library is on disk and the lock let go: the windows are
// gone by then and a new launch is free to start, so the bound is for a teardown that hangs, and
// a busy machine, where tearing down the windows and the display connection alone can take
// seconds, never meets it.
constexpr auto kLastWords = std::chrono::milliseconds(10000);

}  // namespace

int main(int argc, char *argv[])
{
    // Read before the application exists: the X11 platform takes the startup id out of the
    // environment. A later launch passes it on to the running process.
    const sw::app::SingleInstance::Activation activation = sw::app::SingleInstance::Activation::fromEnvironment();
    QApplication application(argc, argv);
    // The shared pool's threads, once made, are kept (the pool would end them when idle, to make
    // them anew): making one waits for the dynamic loader, which a plugin being loaded may hold
    // for long, and the main thread handing work to the pool would wait with it.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    QApplication::setApplicationName(QStringLiteral("Stashwell"));
    QApplication::setApplicationDisplayName(QStringLiteral("Stashwell"));
    // The desktop file's name, and the application's id on Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("stashwell"));
    // Installed first, so that it sees only the repaints the pacing lets through (the last filter
    // installed sees an event first).
    application.installEventFilter(new sw::app::IdleHandOff(&application));
    application.installEventFilter(new sw::app::PointerFramePacing(&application));

    sw::app::StashwellApp::Options options = sw::app::StashwellApp::Options::standard();
    const sw::app::TestHooks hooks = sw::app::TestHooks::fromEnvironment();
    options.apiBase = hooks.apiBase;
    // Installed last: it sees each frame's update request before the pacing, and times all of it.
    hooks.installFrameLog(application);

    // The library document has one writer: a second launch hands over to the first and ends.
    sw::app::SingleInstance instance(QDir(options.folders.archive).filePath(QStringLiteral("library.lock")));
    switch (instance.start(std::chrono::seconds(10), activation)) {
    case sw::app::SingleInstance::Role::primary:
    case sw::app::SingleInstance::Role::unguarded:
        break;
    case sw::app::SingleInstance::Role::secondary:
        return 0;
    case sw::app::SingleInstance::Role::unreachable:
        std::fprintf(stderr, "Stashwell is already running, but does not answer.\n");
        return 1;
    }

    QApplication::setWindowIcon(sw::app::TrayIcon::applicationIcon());
    // Made now: arming it at the quit must not wait for anything (see QuitDeadline).
    sw::app::QuitDeadline::prepare();
    options.ending.release = [&instance] {
        instance.release();
        sw::app::QuitDeadline::arm(kLastWords);
    };
    sw::app::StashwellApp app(std::move(options));
    QObject::connect(&instance, &sw::app::SingleInstance::showRequested, &app, &sw::app::StashwellApp::showLibrary);
    sw::app::QuitOnSignals quitOnSignals([&app] { app.quit(); });
    app.start();
    const std::unique_ptr<QObject> stateWriter = hooks.startStateWriter(app);
    return application.exec();
}
