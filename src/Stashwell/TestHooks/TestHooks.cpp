/*
 * Reads the end-to-end test settings from the environment, but only when STASHWELL_TEST_HOOKS is
 * exactly "1"; otherwise every field keeps its default. It then installs the frame log and starts
 * the state writer, each only when its file path is non-empty.
 */
#include "Stashwell/TestHooks/TestHooks.h"

#include "Stashwell/App/StashwellApp.h"
#include "Stashwell/TestHooks/FrameLog.h"
#include "Stashwell/TestHooks/TestStateWriter.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace sw::app {

TestHooks TestHooks::fromEnvironment()
{
    TestHooks hooks;
    if (qEnvironmentVariable("STASHWELL_TEST_HOOKS") != QStringLiteral("1"))
        return hooks;
    // An unset or empty base leaves apiBase empty.
    if (const QString base = qEnvironmentVariable("STASHWELL_TEST_API_BASE"); !base.isEmpty())
        hooks.apiBase = Url::parse(base);
    hooks.stateFile = qEnvironmentVariable("STASHWELL_TEST_STATE");
    // Any value but "0", including unset, keeps the saves listed.
    hooks.stateListsSaves = qEnvironmentVariable("STASHWELL_TEST_STATE_SAVES") != QStringLiteral("0");
    hooks.frameLog = qEnvironmentVariable("STASHWELL_TEST_FRAMES");
    return hooks;
}

void TestHooks::installFrameLog(QCoreApplication &application) const
{
    if (!frameLog.isEmpty())
        application.installEventFilter(new FrameLog(frameLog, &application));
}

std::unique_ptr<QObject> TestHooks::startStateWriter(StashwellApp &app) const
{
    // Without a state file no writer is made, and the caller holds a null pointer.
    if (stateFile.isEmpty())
        return nullptr;
    return std::make_unique<TestStateWriter>(app, stateFile, stateListsSaves);
}

}  // namespace sw::app
