// The add-in's name, version, usage and the toolkit's application settings.
#include "identity.h"

#include "host/connector.h"
#include "platform/framestyle.h"
#include "shell/pictures.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

namespace zandle::app {

namespace {

// Answers help and version requests from the bare argument list before main() makes an application
// object, and sets the toolkit's application-wide settings after it has made one. The usage text
// is a printf format whose one %s takes the bus name, so a literal percent sign added to it must
// be doubled.
constexpr char usage[] =
    "Usage: zandle [--register | --unregister]\n"
    "\n"
    "The Zandle, a programmer's toolbox add-in. A development host starts it\n"
    "through the D-Bus session bus as %s and opens its toolbox from the\n"
    "host's Add-Ins menu. Started by hand, it adds itself to the host's list of\n"
    "add-ins, tells the bus where to find it and waits a minute for a host.\n"
    "\n"
    "Options:\n"
    "  --register     add the add-in to the host's list and to the bus, then end\n"
    "  --unregister   take it off both again (the settings and snippets stay)\n"
    "  -h, --help     show this help and end\n"
    "  -v, --version  show the version and end\n";

} // namespace

void nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("zandle"));
    QApplication::setApplicationVersion(QStringLiteral(ZANDLE_VERSION));
    // Closing the last window must not end the process while hosts are connected; AddIn quits it
    // after the last host has gone.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(shell::programIcon());
    // The controls inside the frames were placed for frames drawn this way.
    platform::useFrameStyle();
}

std::optional<int> answerInformationRequest(int argc, char *argv[])
{
    // The first match decides: "-v --help" prints just the version, and "--register -h" prints the
    // usage and registers nothing.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "-?") {
            std::printf(usage, host::Connector::serviceName);
            // An optional holding 0 still tests true, so main() returns here instead of starting
            // up.
            return 0;
        }
        if (arg == "-v" || arg == "--version") {
            std::printf("zandle %s\n", ZANDLE_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace zandle::app
