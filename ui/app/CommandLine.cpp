/*
 * Decides, before any window is made, whether the command line only asks for an answer (help,
 * version or an error) and builds that answer with Qt's parser. Both functions share two tables:
 * the options answered here and Qt's own options, which QApplication takes itself.
 * asks_without_windows scans the raw argv, skipping each Qt option's separate value.
 * command_line_answer drops Qt's options and their values, then parses the rest. In both, "--"
 * ends the option scan.
 */
#include "ui/app/CommandLine.h"

#include <QCommandLineParser>
#include <optional>
#include <string_view>

#include "foundation/AppVersion.h"
#include "ui/app/AppIdentity.h"

namespace {

// clang-format off
constexpr std::string_view kAnsweredOptions[] = {
    "-h", "--help", "-?", "--help-all", "-v", "--version",
};

// Qt's own options, which QApplication takes off the command line itself; each with
// whether the next argument is its value.
struct TQtOption {
    std::string_view name;
    // False for a flag. A value may also be written as "=value", which qt_option_of checks for.
    bool takesValue;
};
constexpr TQtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"display", true},
    {"name", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"visual", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"cmap", false},
    {"testability", false},
    {"qmljsdebugger", false},
};
// clang-format on

// Whether `argument` is one of Qt's options ("-style", "--style", "-style=fusion"):
// nothing when it is not, else whether the next argument is its value.
std::optional<bool> qt_option_of(std::string_view argument)
{
    // An argument without a leading dash, such as a list name, is never a Qt option.
    if (!argument.starts_with('-')) return std::nullopt;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const std::size_t equals = argument.find('=');
    for (const TQtOption& option : kQtOptions)
        if (argument.substr(0, equals) == option.name) return option.takesValue && equals == std::string_view::npos;
    return std::nullopt;
}

// An option that is neither ours nor Qt's.
bool is_unknown_option(std::string_view argument)
{
    // A lone "-" and non-dashed arguments are not options at all.
    if (argument.size() < 2 || !argument.starts_with('-')) return false;
    for (std::string_view option : kAnsweredOptions)
        if (argument == option) return false;
    return !qt_option_of(argument).has_value();
}

}  // namespace

bool asks_without_windows(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // After "--" every argument is a list name, so nothing asks for an answer.
        if (argument == "--") return false;
        for (std::string_view option : kAnsweredOptions)
            if (argument == option) return true;
        if (is_unknown_option(argument)) return true;
        // Skips a Qt option's separate value, so a value that starts with a dash is not judged as
        // an option.
        if (qt_option_of(argument).value_or(false)) ++i;
    }
    return false;
}

std::optional<TCommandLineAnswer> command_line_answer(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("%1 %2: an editor and interpreter for N88-BASIC programs.")
                                         .arg(QString::fromLatin1(gAppNameE), QString::fromLatin1(gAppVer)));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("lists"),
                                 QStringLiteral("Program lists to open, each in a window of its own."),
                                 QStringLiteral("[list...]"));
    // Qt's own options are Qt's to read: the parser sees only the rest.
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i].toStdString();
        // Index 0 is the program name and is never treated as a Qt option.
        const std::optional<bool> qt = i > 0 ? qt_option_of(argument) : std::nullopt;
        if (argument == "--") {
            // "--" and everything after it go to the parser as they are, so list names that look
            // like Qt options stay positional.
            ours += arguments.mid(i);
            break;
        }
        if (!qt) {
            ours += arguments[i];
            continue;
        }
        if (*qt) ++i;
    }
    const bool parsed = parser.parse(ours);
    const bool asksHelp = parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
    const bool asksVersion = parser.isSet(version);
    // A parse error takes precedence over help or version: exit status 2, with the error text
    // followed by the help text.
    if (!parsed) return TCommandLineAnswer{2, "", (parser.errorText() + u'\n' + parser.helpText()).toStdString()};
    if (!asksHelp && !asksVersion) return std::nullopt;
    // Help takes precedence over version when both are given.
    if (asksHelp) return TCommandLineAnswer{0, parser.helpText().toStdString(), ""};
    return TCommandLineAnswer{0, std::string(gAppNameE) + " " + gAppVer + "\n", ""};
}
