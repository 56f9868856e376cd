#include "ui/app/DesktopOpens.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/KivoBasicWindow.h"

void post_desktop_opens(TBasicApp& app, int argc, char** argv)
{
    TKivoBasicWindow* window = app.MainWindow();
    if (!window) return;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        if (!optionsEnded && std::string_view(argv[i]) == "--") {
            optionsEnded = true;
            continue;
        }
        std::error_code ec;
        std::filesystem::path path = std::filesystem::absolute(argv[i], ec);
        if (ec) path = argv[i];
        // A list that cannot be read is still asked for: the open names it in its alert.
        if (!std::filesystem::is_regular_file(path, ec))
            std::fprintf(stderr, "kivo-basic: no list file at %s\n", path.string().c_str());
        platform::Message request(kRefsReceivedMessage);
        request.AddRef("refs", platform::EntryRef{path.string()});
        request.AddBool("FromOutside", true);
        window->PostMessage(request);
    }
}
