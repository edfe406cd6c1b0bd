// Asks the system's help viewer to open a help file at a context, as an object browser does on F1:
//   open_context <help file> <context>
// Prints "window" when the viewer opened, "no window" when it refused. Which topic it opened is read by the
// caller from the viewer's own trace of the address it navigated to.
#include <windows.h>
#include <htmlhelp.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: open_context <help file> <context>\n");
        return 2;
    }
    const DWORD context = std::wcstoul(argv[2], nullptr, 10);
    HWND viewer = HtmlHelpW(nullptr, argv[1], HH_HELP_CONTEXT, context);
    std::printf("%s\n", viewer ? "window" : "no window");
    std::fflush(stdout);
    HtmlHelpW(nullptr, nullptr, HH_CLOSE_ALL, 0);
    return 0;
}
