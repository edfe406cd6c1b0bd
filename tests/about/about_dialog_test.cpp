// The About dialog driven from a second thread, as a user would see it: ShowAboutBox runs on its own
// thread with this program's resources while the test finds the dialog and pokes it.
#include "about/about_dialog.h"
#include "about/about_resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 10000;
constexpr COLORREF kLinkColour = RGB(64, 64, 192);
constexpr char kUrl[] = "https://www.velmora.example/";

std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool WaitFor(auto condition)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 10) {
        if (condition())
            return true;
        Sleep(10);
    }
    return condition();
}

// ShowAboutBox running on its own thread; the destructor closes the dialog if a test left it open.
class ShownAboutBox {
public:
    ShownAboutBox()
        : m_closed(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_thread([this] {
              m_threadId = GetCurrentThreadId();
              m_result = ShowAboutBox(GetModuleHandleA(nullptr));
              SetEvent(m_closed);
          })
    {
        WaitFor([this] { return (m_dialog = FindDialog()) != nullptr && IsWindowVisible(m_dialog); });
        // A sent message is served only once the modal loop runs, that is after WM_INITDIALOG.
        if (m_dialog)
            SendMessageTimeoutA(m_dialog, WM_NULL, 0, 0, SMTO_BLOCK, kTimeoutMs, nullptr);
    }

    ~ShownAboutBox()
    {
        if (WaitForSingleObject(m_closed, 0) != WAIT_OBJECT_0 && IsWindow(m_dialog))
            PostMessageA(m_dialog, WM_COMMAND, IDCANCEL, 0);
        m_thread.join();
        CloseHandle(m_closed);
    }

    HWND dialog() const { return m_dialog; }
    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    DWORD threadId() const { return m_threadId; }

    // True once ShowAboutBox has returned.
    bool WaitClosed() const { return WaitForSingleObject(m_closed, kTimeoutMs) == WAIT_OBJECT_0; }
    HRESULT result() const { return m_result; }

    // Serves as a barrier: everything posted before has been handled when this returns.
    void Sync() const { SendMessageTimeoutA(m_dialog, WM_NULL, 0, 0, SMTO_BLOCK, kTimeoutMs, nullptr); }

    // A child's window rectangle in screen coordinates.
    RECT ScreenRect(int id) const
    {
        RECT rect{};
        GetWindowRect(item(id), &rect);
        return rect;
    }

private:
    static BOOL CALLBACK TakeDialog(HWND window, LPARAM found)
    {
        if (ClassOf(window) != "#32770")
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    HWND FindDialog() const
    {
        HWND found = nullptr;
        EnumThreadWindows(m_threadId, TakeDialog, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    HANDLE m_closed;
    std::atomic<DWORD> m_threadId{0};
    HWND m_dialog = nullptr;
    HRESULT m_result = E_UNEXPECTED;
    std::thread m_thread;
};

TEST(AboutDialog, TemplateHeaderHasItsStylePositionAndSize)
{
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_ABOUT), MAKEINTRESOURCEA(5));  // RT_DIALOG
    ASSERT_NE(found, nullptr);
    const auto* header = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(header, nullptr);
    DLGTEMPLATE dialog{};
    std::memcpy(&dialog, header, sizeof dialog);
    EXPECT_EQ(dialog.style, 0x90C000C4u);
    EXPECT_EQ(dialog.dwExtendedStyle, 0u);
    EXPECT_EQ(dialog.cdit, 14);
    EXPECT_EQ(dialog.x, 35);
    EXPECT_EQ(dialog.y, 37);
    EXPECT_EQ(dialog.cx, 264);
    EXPECT_EQ(dialog.cy, 162);
}

TEST(AboutDialog, ShowsTheTemplateWithItsTextsFilledIn)
{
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
    static const Control controls[] = {
        {7019, "Static", "Times New Roman", 0x40020000, {4, 4, 256, 24}},
        {7013, "Static", "Fennic Pro 6.0", 0x50020000, {49, 34, 166, 8}},
        {7014, "Static", "Build 6.0.1.2", 0x50020000, {49, 42, 166, 8}},
        {-1, "Static", "For more information about our other fine products, we invite you to visit our website:",
         0x50020000, {49, 55, 166, 19}},
        {7015, "Static", kUrl, 0x50020000, {65, 78, 108, 8}},
        {7016, "Static", "Be sure to visit the website for periodic maintenance updates to Fennic Pro 6.0",
         0x50020000, {49, 92, 166, 16}},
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
        EXPECT_EQ(static_cast<SHORT>(GetDlgCtrlID(child)), expected.id);
        EXPECT_EQ(ClassOf(child), expected.className);
        EXPECT_EQ(WindowText(child), expected.text);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), expected.style);
        // Dialog units map field by field, the way the dialog manager places each control.
        RECT want = expected.units;
        MapDialogRect(box.dialog(), &want);
        RECT got{};
        GetWindowRect(child, &got);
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
    RECT size{0, 0, 264, 162};
    MapDialogRect(box.dialog(), &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(box.dialog(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
}

TEST(AboutDialog, CentresItselfOnThePrimaryScreen)
{
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    RECT window{};
    GetWindowRect(box.dialog(), &window);
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);
}

TEST(AboutDialog, ColoursOnlyTheLinkAndKeepsTheDefaultBrush)
{
    ShownAboutBox box;
    ASSERT_NE(box.dialog(), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HDC reference = CreateCompatibleDC(nullptr);
    static const int statics[] = {IDC_ABOUT_LINK, IDC_ABOUT_PRODUCT, IDC_ABOUT_UPDATES};
    for (int id : statics) {
        SCOPED_TRACE(id);
        const COLORREF sentinel = RGB(1, 2, 3);
        SetTextColor(dc, sentinel);
        SetTextColor(reference, sentinel);
        const auto control = reinterpret_cast<LPARAM>(box.item(id));
        const LRESULT brush = SendMessageA(box.dialog(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), control);
        const LRESULT defaultBrush =
            DefWindowProcA(box.dialog(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(reference), control);
        EXPECT_NE(brush, 0);
        EXPECT_EQ(brush, defaultBrush);
        EXPECT_EQ(GetTextColor(dc), id == IDC_ABOUT_LINK ? kLinkColour : GetTextColor(reference));
    }
    EXPECT_NE(GetTextColor(reference), kLinkColour);
    DeleteDC(reference);
    DeleteDC(dc);
}

TEST(AboutDialog, ClosesWithEscEnterAndOk)
{
    struct Closer {
        const char* name;
        void (*close)(const ShownAboutBox&);
    };
    static const Closer closers[] = {
        {"Esc", [](const ShownAboutBox& box) { PostMessageA(box.item(IDOK), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Enter", [](const ShownAboutBox& box) { PostMessageA(box.item(IDOK), WM_KEYDOWN, VK_RETURN, 0); }},
        {"OK", [](const ShownAboutBox& box) { SendMessageA(box.item(IDOK), BM_CLICK, 0, 0); }},
    };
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

} // namespace
