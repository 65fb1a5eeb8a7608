// Opening the X display once, the way the toolkit will, before it does.
#include "displaycheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zandle::platform {

namespace {

// The toolkit's platform and display arguments: "-platform name" and
// "-display name", also written with "=" or two dashes.
std::optional<std::string> argument(int argc, char *argv[], std::string_view option)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--"))
            arg.remove_prefix(1);
        if (arg == option && i + 1 < argc)
            return std::string(argv[i + 1]);
        if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=')
            return std::string(arg.substr(option.size() + 1));
    }
    return std::nullopt;
}

bool usesX(int argc, char *argv[])
{
    std::optional<std::string> platform = argument(argc, argv, "-platform");
    if (!platform) {
        const char *value = std::getenv("QT_QPA_PLATFORM");
        if (value != nullptr && value[0] != '\0')
            platform = value;
    }
    if (!platform) {
        const char *session = std::getenv("XDG_SESSION_TYPE");
        return session == nullptr || std::strcmp(session, "wayland") != 0;
    }
    // The first of a list is tried first; options follow a colon.
    const std::string first = platform->substr(0, platform->find(';'));
    return first.substr(0, first.find(':')) == "xcb";
}

} // namespace

std::optional<std::string> displayProblem(int argc, char *argv[])
{
    if (!usesX(argc, argv))
        return std::nullopt;
    std::string name;
    if (const auto given = argument(argc, argv, "-display"))
        name = *given;
    else if (const char *value = std::getenv("DISPLAY"))
        name = value;
    if (name.empty())
        return std::string("The toolbox needs an X11 display, and none is set (DISPLAY is empty).");
    Display *display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return "The toolbox needs an X11 display, and " + name +
               " cannot be opened (no X server answers there, or it does not let this user in).";
    XCloseDisplay(display);
    return std::nullopt;
}

} // namespace zandle::platform
