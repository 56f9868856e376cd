#include "ui/app/CommandLine.h"

#include <QCommandLineParser>
#include <string_view>

#include "foundation/AppVersion.h"
#include "ui/app/AppIdentity.h"

namespace {

// clang-format off
constexpr std::string_view kAnsweredOptions[] = {
    "-h", "--help", "-?", "--help-all", "-v", "--version",
};
// clang-format on

}  // namespace

bool asks_without_windows(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") return false;
        for (std::string_view option : kAnsweredOptions)
            if (argument == option) return true;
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
    parser.addPositionalArgument(QStringLiteral("lists"), QStringLiteral("Program lists to open in the editor."),
                                 QStringLiteral("[list...]"));
    const bool parsed = parser.parse(arguments);
    const bool asksHelp = parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
    const bool asksVersion = parser.isSet(version);
    if (!asksHelp && !asksVersion) return std::nullopt;
    if (!parsed) return TCommandLineAnswer{2, "", (parser.errorText() + u'\n' + parser.helpText()).toStdString()};
    if (asksHelp) return TCommandLineAnswer{0, parser.helpText().toStdString(), ""};
    return TCommandLineAnswer{0, std::string(gAppNameE) + " " + gAppVer + "\n", ""};
}
