#include "Stashwell/App/TestHooks.h"

#include <QtGlobal>

namespace sw::app {

// Reads the test settings from the environment, leaving every default in place unless
// STASHWELL_TEST_HOOKS is exactly "1". An empty API base leaves apiBase unset, and an unset saves
// variable still lists saves, since only "0" turns the listing off.
TestHooks TestHooks::fromEnvironment()
{
    TestHooks hooks;
    if (qEnvironmentVariable("STASHWELL_TEST_HOOKS") != QStringLiteral("1"))
        return hooks;
    if (const QString base = qEnvironmentVariable("STASHWELL_TEST_API_BASE"); !base.isEmpty())
        hooks.apiBase = Url::parse(base);
    hooks.stateFile = qEnvironmentVariable("STASHWELL_TEST_STATE");
    hooks.stateListsSaves = qEnvironmentVariable("STASHWELL_TEST_STATE_SAVES") != QStringLiteral("0");
    hooks.frameLog = qEnvironmentVariable("STASHWELL_TEST_FRAMES");
    return hooks;
}

}  // namespace sw::app
