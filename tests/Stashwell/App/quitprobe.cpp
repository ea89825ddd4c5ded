// A program that quits as the application does (the signals to the quit road, the road's release
// arming the last resort) while another of its threads holds the dynamic loader, as a GStreamer
// thread loading a plugin does: that thread loads the library given as the first argument, whose
// loading never finishes and says "loader held" on standard error. Nothing after the event loop can
// then end (the process's exit waits for the loader too): only the last resort ends it.

#include "Stashwell/App/QuitDeadline.h"
#include "Stashwell/App/QuitOnSignals.h"
#include "Stashwell/App/QuitRoad.h"

#include <QApplication>

#include <dlfcn.h>
#include <string>
#include <thread>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    sw::app::QuitDeadline::prepare();
    sw::app::QuitRoad road({{}, [] { sw::app::QuitDeadline::arm(std::chrono::milliseconds(2000)); }, {}});
    sw::app::QuitOnSignals onSignals([&road] { road.quit(); });
    std::thread([library = std::string(argv[1])] { dlopen(library.c_str(), RTLD_NOW); }).detach();
    return application.exec();
}
