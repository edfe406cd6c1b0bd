// The About dialog driven from a second thread, as a user would see it: ShowAboutBox runs on its own
// thread with this program's resources while the test finds the dialog and pokes it.
#include "about/about_dialog.h"

#include "about/about_resources.h"
#include "com/owners.h"
#include "tests/support/beside_program.h"
#include "tests/support/polling.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Upper limit in milliseconds for each wait on the dialog, the recorder or the screenshot. Event
// waits and message timeouts return as soon as they are satisfied, so the full time is spent only
// when something fails.
constexpr DWORD TimeoutMs = 10000;
// Compared both with the text colour set on a device context and with pixels read from the screen,
// so ScreenCapture::At has to return the same COLORREF byte order.
constexpr COLORREF LinkColour = RGB(64, 64, 192);
constexpr char Url[] = "https://www.velmora.example/";

// For a window of this process, GetWindowTextA sends WM_GETTEXT to the owning thread, so the
// dialog's thread must be handling messages. Text beyond 511 characters is cut off, and a failed
// read gives an empty string.
std::string WindowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// ShowAboutBox running on its own thread; the destructor closes the dialog if a test left it open.
class ShownAboutBox {
public:
    // Returns once the dialog is found, visible and answering messages, or when the time is up. If
    // no dialog was found, dialog() stays null, which is why each test asserts it before going on.
    ShownAboutBox()
        : closed_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), parked_(SetCursorPos(0, 0)), thread_([this] {
              // Stored before the blocking call below, because FindDialog enumerates the windows
              // of this thread by its id.
              threadId_ = GetCurrentThreadId();
              // Blocks for as long as the dialog is open. The result is written before the event
              // is set, so a thread that has seen closed_ signalled reads the final value.
              result_ = ShowAboutBox(GetModuleHandleA(nullptr));
              SetEvent(closed_.Get());
          }) {
        // The window can exist before it is shown, so finding it is not enough: the polling goes
        // on until it is visible as well.
        Eventually(TimeoutMs, [this] { return (dialog_ = FindDialog()) != nullptr && IsWindowVisible(dialog_); });
        // A sent message is served only once the modal loop runs, that is after WM_INITDIALOG.
        if (dialog_) SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_BLOCK, TimeoutMs, nullptr);
    }

    // The zero timeout merely asks whether the dialog has already closed. The cancel command is
    // posted, not sent, so the wait for the thread happens in join; a std::thread destroyed while
    // still joinable would end the program.
    ~ShownAboutBox() {
        if (WaitForSingleObject(closed_.Get(), 0) != WAIT_OBJECT_0 && IsWindow(dialog_))
            PostMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
        thread_.join();
    }

    HWND dialog() const { return dialog_; }
    HWND item(int id) const { return GetDlgItem(dialog_, id); }
    DWORD threadId() const { return threadId_; }

    // True once ShowAboutBox has returned.
    bool WaitClosed() const { return WaitForSingleObject(closed_.Get(), TimeoutMs) == WAIT_OBJECT_0; }
    // Meaningful once WaitClosed has returned true; until ShowAboutBox returns it holds
    // E_UNEXPECTED.
    HRESULT result() const { return result_; }

    // Serves as a barrier: everything posted before has been handled when this returns.
    void Sync() const { SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_BLOCK, TimeoutMs, nullptr); }

    // A child's window rectangle in screen coordinates.
    RECT ScreenRect(int id) const {
        RECT rect{};
        GetWindowRect(item(id), &rect);
        return rect;
    }

private:
    // "#32770" is the system's window class for dialogs. Returning FALSE stops the enumeration, so
    // the first match is the one kept.
    static BOOL CALLBACK TakeDialog(HWND window, LPARAM found) {
        if (ClassOf(window) != "#32770") return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    HWND FindDialog() const {
        HWND found = nullptr;
        EnumThreadWindows(threadId_, TakeDialog, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // A manual-reset event: it stays signalled after WaitClosed has seen it, so the destructor can
    // test it again.
    KernelHandle closed_;
    // The real mouse waits in a corner, away from the dialog, so that only the tests move the cursor.
    BOOL parked_;
    // Atomic because the dialog's thread writes it while the test's thread is already polling with
    // it.
    std::atomic<DWORD> threadId_{0};
    HWND dialog_ = nullptr;
    HRESULT result_ = E_UNEXPECTED;
    // Declared last on purpose: members are initialised in declaration order, so the event, the id
    // and the result all exist before the thread starts using them.
    std::thread thread_;
};

// Points the shell's https association at about_open_recorder.exe (beside this program) while it lives, so
// that ShellExecuteA really runs an association and no browser starts. Restores the association after.
class ShellOpenRecorder {
public:
    // Order matters here: the old log is removed and the variable set before the association is
    // changed, so a log found later comes from this run. The process id in the name keeps
    // simultaneous runs apart.
    ShellOpenRecorder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        log_ = std::string(temp) + "kalvor-about-open-" + std::to_string(GetCurrentProcessId()) + ".txt";
        DeleteFileA(log_.c_str());
        // A child process gets its environment when it is created, so this must be set before the
        // shell starts the recorder.
        SetEnvironmentVariableA("KALVOR_OPEN_LOG", log_.c_str());

        // Both parts are quoted so that spaces in the path or the argument do not split them. The
        // shell replaces %1 with the address being opened.
        const std::string command = "\"" + BesideThisProgram("about_open_recorder.exe") + "\" \"%1\"";

        // Opens the key, or creates it if the scheme has no open command yet. The command is the
        // key's default value, which is why the value name is null in the calls that follow.
        RegCreateKeyExA(HKEY_CLASSES_ROOT, "https\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        key_.Put(), nullptr);
        char old[1024] = {};
        // One byte is held back because registry strings need not be stored with a terminator: at
        // most 1023 bytes are read into the zeroed 1024, so the text always ends in a zero.
        DWORD size = sizeof old - 1;
        hadCommand_ = RegQueryValueExA(key_.Get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) ==
                      ERROR_SUCCESS;
        oldCommand_ = old;
        // The size of a REG_SZ value includes its terminating zero, hence the extra byte.
        installed_ = RegSetValueExA(key_.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                    static_cast<DWORD>(command.size() + 1)) == ERROR_SUCCESS;
    }

    // Puts the former command back, or deletes the default value if there was none, so the
    // machine's association is changed only during the test.
    ~ShellOpenRecorder() {
        if (hadCommand_)
            RegSetValueExA(key_.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(oldCommand_.c_str()),
                           static_cast<DWORD>(oldCommand_.size() + 1));
        else
            RegDeleteValueA(key_.Get(), nullptr);
        DeleteFileA(log_.c_str());
    }

    bool installed() const { return installed_; }

    // What the shell handed to the association; empty when nothing was opened in time.
    std::string WaitForOpened() const {
        // The log was deleted in the constructor, so its appearance is the sign that the recorder
        // ran.
        Eventually(TimeoutMs, [this] { return GetFileAttributesA(log_.c_str()) != INVALID_FILE_ATTRIBUTES; });
        std::string opened;
        if (FILE* file = std::fopen(log_.c_str(), "rb")) {
            char buffer[512] = {};
            // Arguments are evaluated before assign runs, so fread has filled the buffer and its
            // return value is the length copied. At most 512 bytes are taken.
            opened.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
            std::fclose(file);
        }
        return opened;
    }

private:
    std::string log_;
    RegKey key_;
    bool hadCommand_ = false;
    bool installed_ = false;
    std::string oldCommand_;
};

// Shares the dialog thread's input state, so that GetCursor here reads the cursor the dialog sets.
class SharedInput {
public:
    // Cursor state belongs to a thread's input queue; without attaching, GetCursor on the test's
    // thread would not report what the dialog's thread has set.
    explicit SharedInput(DWORD thread) : thread_(thread) {
        attached_ = AttachThreadInput(GetCurrentThreadId(), thread_, TRUE);
    }
    // Detaches only what was attached. The object must be destroyed while the dialog's thread
    // still runs, so declare it after the ShownAboutBox.
    ~SharedInput() {
        if (attached_) AttachThreadInput(GetCurrentThreadId(), thread_, FALSE);
    }
    bool attached() const { return attached_; }

private:
    DWORD thread_;
    BOOL attached_;
};

// The colours of a part of the screen, read back once.
class ScreenCapture {
public:
    // Copies the screen into a 32-bit bitmap whose memory can be read directly, then keeps the
    // pixels in a vector so that the GDI objects can be freed at once. If the bitmap cannot be
    // created, the vector stays empty and captured() is false.
    explicit ScreenCapture(RECT area) : area_(area), width_(area.right - area.left) {
        const LONG height = area.bottom - area.top;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width_, height, screen, area.left, area.top, SRCCOPY);
            // GDI may batch drawing calls; the flush completes the BitBlt before the bitmap's
            // memory is read directly.
            GdiFlush();
            const auto* pixels = static_cast<const DWORD*>(bits);
            // At 32 bits a pixel the rows need no padding, so the picture is exactly width times
            // height DWORDs.
            pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * height);
            // A bitmap cannot be deleted properly while it is selected into a device context, so
            // the old one goes back first.
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    bool captured() const { return !pixels_.empty(); }

    // The colour at a point in screen coordinates.
    COLORREF At(LONG x, LONG y) const {
        // The point must lie inside the captured area. With an area starting at (100, 50) and 200
        // wide, the point (105, 52) is at index 2 * 200 + 5 = 405.
        const DWORD pixel = pixels_[static_cast<size_t>(y - area_.top) * width_ + (x - area_.left)];
        // For example 0x004040C0 gives RGB(64, 64, 192), which is LinkColour; COLORREF itself
        // keeps red in the lowest byte.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);  // DIB order is 0x00RRGGBB
    }

    // How many pixels of `rect` (screen coordinates) have the colour.
    int Count(RECT rect, COLORREF colour) const {
        // Right and bottom edges are excluded, as in GDI rectangles, so a fully coloured rectangle
        // counts exactly width times height.
        int count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                count += At(x, y) == colour;
        return count;
    }

private:
    RECT area_;
    LONG width_;
    std::vector<DWORD> pixels_;
};

// Polled while another program is still writing the file. A missing file, or one shorter than the
// eight bytes compared, counts as incomplete, not as an error.
bool EndsWithPngEnd(const std::string& path) {
    static const unsigned char end[] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    unsigned char tail[sizeof end] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool complete = std::fseek(file, -static_cast<long>(sizeof tail), SEEK_END) == 0 &&
                          std::fread(tail, 1, sizeof tail, file) == sizeof tail &&
                          std::memcmp(tail, end, sizeof end) == 0;
    std::fclose(file);
    return complete;
}

std::string UnixToWindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

// Packs x into the low word and y into the high word, as mouse messages carry them. The casts keep
// the low 16 bits, so -1 travels as 0xFFFF.
LPARAM PointParam(POINT point) { return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }

TEST(AboutDialog, TemplateHeaderHasItsStylePositionAndSize) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_ABOUT), MAKEINTRESOURCEA(5));  // RT_DIALOG
    ASSERT_NE(found, nullptr);
    const auto* header = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(header, nullptr);
    DLGTEMPLATE dialog{};
    // Only the fixed header is copied; the menu, class, title and font that follow it in the
    // resource have variable length.
    std::memcpy(&dialog, header, sizeof dialog);
    EXPECT_EQ(dialog.style, 0x90C000C4u);
    EXPECT_EQ(dialog.dwExtendedStyle, 0u);
    // Must agree with the number of rows in the control table of the next dialog test.
    EXPECT_EQ(dialog.cdit, 14);
    EXPECT_EQ(dialog.x, 35);
    EXPECT_EQ(dialog.y, 37);
    EXPECT_EQ(dialog.cx, 264);
    EXPECT_EQ(dialog.cy, 162);
}

TEST(AboutDialog, HandCursorIsMonochrome32By32WithItsHotSpotAtTheOrigin) {
    // With a size of 0 by 0 and no default-size flag, the image is loaded at its own size, so the
    // dimensions checked below are those of the resource. It is not loaded as shared, so it has to
    // be destroyed here.
    HCURSOR hand = static_cast<HCURSOR>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_HAND_CURSOR), IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(hand, nullptr);
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that belong to the caller, which is why they are deleted at
    // the end.
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    EXPECT_EQ(info.hbmColor, nullptr) << "a monochrome cursor keeps both images in its mask";
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    // The AND mask and the XOR mask are stacked in one bitmap, so a 32-pixel cursor has 2 * 32 =
    // 64 rows.
    EXPECT_EQ(mask.bmHeight, 64);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DestroyCursor(hand);
}

TEST(AboutDialog, ShowsTheTemplateWithItsTextsFilledIn) {
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    EXPECT_EQ(WindowText(box.dialog()), "");

    struct Control {
        int id;
        const char* className;
        const char* text;
        DWORD style;
        RECT units;  // left, top, width, height in dialog units
    };
    // Rows are in template order, which is the order the walk below meets the controls. The two
    // with style 0x40020000 lack the WS_VISIBLE bit (0x10000000) that the others have: those
    // controls exist but stay hidden.
    static const Control controls[] = {
        {7019, "Static", "Times New Roman", 0x40020000, {4, 4, 256, 24}},
        {7013, "Static", "Fennic Pro 6.2", 0x50020000, {49, 34, 166, 8}},
        {7014, "Static", "Build 6.2.0.0", 0x50020000, {49, 42, 166, 8}},
        {-1,
         "Static",
         "For more information about our other fine products, we invite you to visit our website:",
         0x50020000,
         {49, 55, 166, 19}},
        {7015, "Static", Url, 0x50020000, {65, 78, 108, 8}},
        {7016,
         "Static",
         "Be sure to visit the website for periodic maintenance updates to Fennic Pro 6.2",
         0x50020000,
         {49, 92, 166, 16}},
        {7017, "Static", "", 0x40020000, {4, 116, 256, 1}},
        {-1, "Static", "Velmora LLC", 0x50020000, {5, 120, 97, 8}},
        {-1, "Static", "Sales", 0x50020000, {9, 133, 21, 8}},
        {-1, "Static", "+1 555 0100", 0x50020000, {48, 133, 48, 8}},
        {-1, "Static", "+1 555 0101", 0x50020000, {48, 141, 48, 8}},
        {-1, "Static", "Support", 0x50020000, {9, 149, 31, 8}},
        {-1, "Static", "+1 555 0102", 0x50020000, {48, 149, 48, 8}},
        {1, "Button", "OK", 0x50010001, {200, 136, 52, 14}},
    };
    HWND child = GetWindow(box.dialog(), GW_CHILD);
    for (const Control& expected : controls) {
        SCOPED_TRACE(expected.text);
        ASSERT_NE(child, nullptr);
        // Control ids are stored as 16 bits in the template, so -1 may come back as 65535; the
        // cast to SHORT makes it -1 again and leaves ids such as 7013 unchanged.
        EXPECT_EQ(static_cast<SHORT>(GetDlgCtrlID(child)), expected.id);
        EXPECT_EQ(ClassOf(child), expected.className);
        EXPECT_EQ(WindowText(child), expected.text);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), expected.style);
        // Dialog units map field by field, the way the dialog manager places each control.
        RECT want = expected.units;
        MapDialogRect(box.dialog(), &want);
        RECT got{};
        GetWindowRect(child, &got);
        // The rectangle is passed as two points, which turns its screen coordinates into client
        // coordinates of the dialog.
        MapWindowPoints(nullptr, box.dialog(), reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right - got.left, want.right);
        EXPECT_EQ(got.bottom - got.top, want.bottom);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "more controls than the template lists";

    RECT client{};
    GetClientRect(box.dialog(), &client);
    // The template's size describes the client area, so the mapped size is compared with
    // GetClientRect and not with the outer window.
    RECT size{0, 0, 264, 162};
    MapDialogRect(box.dialog(), &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(box.dialog(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
}

TEST(AboutDialog, CentresItselfOnThePrimaryScreen) {
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    RECT window{};
    GetWindowRect(box.dialog(), &window);
    // The whole window, frame included, is centred, with integer division: a 401-pixel window on a
    // 1024-pixel screen starts at (1024 - 401) / 2 = 311.
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);
}

TEST(AboutDialog, ColoursOnlyTheLinkAndKeepsTheDefaultBrush) {
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    // One device context goes to the dialog and the other to the default procedure, so what each
    // does to the text colour can be compared.
    HDC dc = CreateCompatibleDC(nullptr);
    HDC reference = CreateCompatibleDC(nullptr);
    static const int statics[] = {IDC_ABOUT_LINK, IDC_ABOUT_PRODUCT, IDC_ABOUT_UPDATES};
    for (int id : statics) {
        SCOPED_TRACE(id);
        // Both contexts are reset to the same unlikely colour in each round; otherwise the link
        // colour set in the first round would still be there in the later ones.
        const COLORREF sentinel = RGB(1, 2, 3);
        SetTextColor(dc, sentinel);
        SetTextColor(reference, sentinel);
        const auto control = reinterpret_cast<LPARAM>(box.item(id));
        const LRESULT brush = SendMessageA(box.dialog(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), control);
        const LRESULT defaultBrush =
            DefWindowProcA(box.dialog(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(reference), control);
        EXPECT_NE(brush, 0);
        EXPECT_EQ(brush, defaultBrush);
        EXPECT_EQ(GetTextColor(dc), id == IDC_ABOUT_LINK ? LinkColour : GetTextColor(reference));
    }
    // Shows that the default colour differs from the link colour, without which the comparison
    // above would prove nothing.
    EXPECT_NE(GetTextColor(reference), LinkColour);
    DeleteDC(reference);
    DeleteDC(dc);
}

TEST(AboutDialog, ClosesWithEscEnterAndOk) {
    struct Closer {
        const char* name;
        void (*close)(const ShownAboutBox&);
    };
    // The keys are posted so that they pass through the dialog's modal loop, which is where Esc
    // and Enter are turned into dialog commands; a sent key message would go straight to the
    // button and bypass it.
    static const Closer closers[] = {
        {"Esc", [](const ShownAboutBox& box) { PostMessageA(box.item(IDOK), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Enter", [](const ShownAboutBox& box) { PostMessageA(box.item(IDOK), WM_KEYDOWN, VK_RETURN, 0); }},
        {"OK", [](const ShownAboutBox& box) { SendMessageA(box.item(IDOK), BM_CLICK, 0, 0); }},
    };
    // Each way of closing ends the dialog, so every round opens a new one.
    for (const Closer& closer : closers) {
        SCOPED_TRACE(closer.name);
        ShownAboutBox box;
        ASSERT_NE(box.dialog(), nullptr);
        closer.close(box);
        ASSERT_TRUE(box.WaitClosed());
        EXPECT_EQ(box.result(), S_OK);
        EXPECT_FALSE(IsWindow(box.dialog()));
    }
}

TEST(AboutDialog, ShowsTheHandOverTheLinkEdgesIncludedAndRestoresThePreviousCursor) {
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    // Declared after the box, so it is destroyed first and detaches before the dialog's thread is
    // joined.
    SharedInput input(box.threadId());
    ASSERT_TRUE(input.attached());
    // LoadCursorA returns a shared handle, the same one for repeated loads of a resource, so it
    // can be compared with GetCursor and must not be destroyed.
    const HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_HAND_CURSOR));
    ASSERT_NE(hand, nullptr);
    const HCURSOR previous = LoadCursorA(nullptr, MAKEINTRESOURCEA(32515));  // IDC_CROSS
    const RECT link = box.ScreenRect(IDC_ABOUT_LINK);
    const POINT away{link.left, link.bottom + 20};

    struct Spot {
        const char* name;
        POINT point;
        bool onLink;
    };
    // The link's right and bottom edges count as part of it, unlike in PtInRect: for a link from
    // 100 to 200, x = 200 shows the hand and 201 does not.
    const Spot spots[] = {
        {"centre", {(link.left + link.right) / 2, (link.top + link.bottom) / 2}, true},
        {"top left corner", {link.left, link.top}, true},
        {"bottom right corner", {link.right, link.bottom}, true},
        {"left of the link", {link.left - 1, link.top}, false},
        {"above the link", {link.left, link.top - 1}, false},
        {"right of the link", {link.right + 1, link.bottom}, false},
        {"below the link", {link.right, link.bottom + 1}, false},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        // The dialog is first told that the mouse is off the link, and only then is the known
        // cursor set, so every spot starts from the same state whatever the previous one left.
        SendMessageA(box.dialog(), WM_NCHITTEST, 0, PointParam(away));
        SetCursor(previous);
        // WM_NCHITTEST carries screen coordinates, so the points need no conversion, and sending
        // it directly imitates a mouse move while the real cursor stays parked.
        SendMessageA(box.dialog(), WM_NCHITTEST, 0, PointParam(spot.point));
        EXPECT_EQ(GetCursor(), spot.onLink ? hand : previous);
        if (spot.onLink) {
            // Default cursor processing must not take the hand away while it is shown.
            SendMessageA(box.dialog(), WM_SETCURSOR, reinterpret_cast<WPARAM>(box.dialog()),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            EXPECT_EQ(GetCursor(), hand);
        }
        SendMessageA(box.dialog(), WM_NCHITTEST, 0, PointParam(away));
        EXPECT_EQ(GetCursor(), previous);
    }
}

TEST(AboutDialog, ClickOnTheLinkClosesItAndOpensTheAddressWithTheShell) {
    // Created before the box, so the association is already redirected at the click and is
    // restored after the dialog's thread has ended.
    ShellOpenRecorder recorder;
    ASSERT_TRUE(recorder.installed());
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    const RECT link = box.ScreenRect(IDC_ABOUT_LINK);

    // One pixel beyond the right edge, the nearest point that is no longer on the link. Button
    // messages carry client coordinates, hence the conversion from the screen.
    POINT outside{link.right + 1, link.bottom};
    ScreenToClient(box.dialog(), &outside);
    PostMessageA(box.dialog(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(outside));
    box.Sync();
    EXPECT_TRUE(IsWindowVisible(box.dialog())) << "a click beside the link closed the dialog";

    // The extreme corner still belongs to the link, as it does for the hand cursor.
    POINT corner{link.right, link.bottom};
    ScreenToClient(box.dialog(), &corner);
    PostMessageA(box.dialog(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(corner));
    ASSERT_TRUE(box.WaitClosed());
    EXPECT_EQ(box.result(), S_OK);
    EXPECT_EQ(recorder.WaitForOpened(), Url);
}

TEST(AboutDialog, PaintsTheCentredTitleWithInverseTailTheRuleAndTheLink) {
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    RedrawWindow(box.dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    box.Sync();
    RECT window{};
    GetWindowRect(box.dialog(), &window);
    // The dialog's thread draws through a connection of its own to the X server, which a busy machine may
    // serve after this thread's read of the screen: judge the first picture in which the link is drawn.
    ScreenCapture screen(window);
    const RECT linkArea = box.ScreenRect(IDC_ABOUT_LINK);
    Eventually(TimeoutMs, [&] {
        screen = ScreenCapture(window);
        return screen.captured() && screen.Count(linkArea, LinkColour) > 0;
    });
    ASSERT_TRUE(screen.captured());
    const COLORREF black = RGB(0, 0, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    LOGBRUSH faceBrush{};
    // The background colour is not assumed: the default procedure returns the brush it would use
    // for a static control, and GetObjectA reads the colour from that brush.
    GetObjectA(reinterpret_cast<HBRUSH>(DefWindowProcA(box.dialog(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(box.item(IDC_ABOUT_PRODUCT)))),
               sizeof faceBrush, &faceBrush);
    DeleteDC(dc);
    const COLORREF face = faceBrush.lbColor;

    // The rule fills its control's rectangle and nothing next to it.
    const RECT rule = box.ScreenRect(IDC_ABOUT_RULE);
    // Every pixel must be black: the count has to equal the area of the rectangle.
    EXPECT_EQ(screen.Count(rule, black), (rule.right - rule.left) * (rule.bottom - rule.top));
    EXPECT_EQ(screen.At((rule.left + rule.right) / 2, rule.top - 1), face);

    // The link's text is in the link colour; no other static uses it.
    EXPECT_GT(screen.Count(box.ScreenRect(IDC_ABOUT_LINK), LinkColour), 0);
    EXPECT_EQ(screen.Count(box.ScreenRect(IDC_ABOUT_PRODUCT), LinkColour), 0);
    EXPECT_EQ(screen.Count(box.ScreenRect(IDC_ABOUT_UPDATES), LinkColour), 0);

    // The title: black text, then a black band (the opaque tail) from the top of the area, with the tail's
    // text in the face colour inside it; the whole centred in the area and within it.
    const RECT area = box.ScreenRect(IDC_ABOUT_TITLE);
    // -1 means not seen yet. Columns are scanned from left to right, so the first hit fixes a
    // start and each later hit moves the end.
    LONG firstInk = -1, lastInk = -1, bandStart = -1, bandEnd = -1;
    bool faceInBand = false;
    for (LONG x = area.left; x < area.right; ++x) {
        // The topmost pixel tells a column of the tail from one of the head: the tail's background
        // reaches the top of the area, while a head column is recognised by black further down.
        const bool band = screen.At(x, area.top) == black;
        bool ink = band;
        for (LONG y = area.top; y < area.bottom; ++y) {
            ink = ink || screen.At(x, y) == black;
            faceInBand = faceInBand || (band && screen.At(x, y) == face);
        }
        if (ink) {
            firstInk = firstInk < 0 ? x : firstInk;
            lastInk = x;
        }
        if (band) {
            bandStart = bandStart < 0 ? x : bandStart;
            bandEnd = x;
        }
    }
    ASSERT_GE(firstInk, area.left) << "nothing drawn in the title area";
    ASSERT_GE(bandStart, 0) << "no inverse-video tail";
    EXPECT_GT(bandStart, firstInk + 10) << "the head must come before the tail";
    EXPECT_EQ(bandEnd, lastInk) << "the tail ends the title";
    EXPECT_TRUE(faceInBand) << "the tail's text is in the face colour";
    const LONG leftMargin = firstInk - area.left;
    // The right edge is exclusive, so the last column is right - 1. In an area from 10 to 110 with
    // ink from 25 to 93, the margins are 15 and 110 - 1 - 93 = 16.
    const LONG rightMargin = area.right - 1 - lastInk;
    EXPECT_GT(leftMargin, 0);
    EXPECT_GT(rightMargin, 0);
    // Four pixels of difference are accepted: margins of 15 and 16 pass, 15 and 20 do not.
    EXPECT_LE(std::abs(leftMargin - rightMargin), 4) << "left " << leftMargin << ", right " << rightMargin;
}

// The build asks for a picture of the dialog through KALVOR_SCREENSHOT (a Unix path) and names the
// program that takes it in KALVOR_IMPORT (ImageMagick's import); Wine runs Unix programs directly.
TEST(AboutDialog, LeavesAScreenshotWhereTheBuildAsks) {
    const char* shot = std::getenv("KALVOR_SCREENSHOT");
    const char* import = std::getenv("KALVOR_IMPORT");
    if (!shot || !import) GTEST_SKIP() << "KALVOR_SCREENSHOT and KALVOR_IMPORT are not set";
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    RedrawWindow(box.dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    box.Sync();
    const std::string target = UnixToWindowsPath(shot);
    // A picture left by an earlier run would already end in its last chunk and satisfy the wait
    // below at once.
    DeleteFileA(target.c_str());
    // The command keeps the Unix form of the path because a Unix program reads it; the Z: form is
    // for this program's own file calls. Its first word is just the program's argv[0], since the
    // executable is named separately.
    std::string command = std::string("import -window root \"") + shot + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(UnixToWindowsPath(import).c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    // Owners for the two handles that CreateProcessA returned, so they are closed when the test
    // ends.
    const KernelHandle thread(process.hThread), started(process.hProcess);
    // A Unix process gives no handle to wait on: the picture is complete once its last chunk, IEND, is written.
    EXPECT_TRUE(Eventually(TimeoutMs, [&target] { return EndsWithPngEnd(target); })) << target;
}

}  // namespace
