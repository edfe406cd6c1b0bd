#include "about/about_dialog.h"

#include "about/about_resources.h"

#include <shellapi.h>

#include <cstring>
#include <string_view>

namespace {

// The product line names major.minor of the project version, the build line all four fields.
constexpr char Product[] = "Fennic Pro " KALVOR_PRODUCT_VERSION;
constexpr char Build[] = "Build " KALVOR_VERSION;
constexpr char DefaultFace[] = "Arial";
constexpr char OpenVerb[] = "open";
constexpr COLORREF LinkColour = RGB(64, 64, 192);

// The painted title: the part from one blank before "Pr" on is drawn in inverse video.
constexpr std::string_view Title = "Fennic  Pro " KALVOR_PRODUCT_VERSION " ";
constexpr std::size_t InverseMark = Title.find("Pr");
static_assert(InverseMark != std::string_view::npos && InverseMark > 0);
constexpr int HeadLength = static_cast<int>(InverseMark - 1);
constexpr int TitleLength = static_cast<int>(Title.size());

constexpr int TextLimit = 256;

// Messages whose result the dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON: return true;
        default: return false;
    }
}

POINT PointFromLParam(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// The window rectangle of a child in the client coordinates of its dialog; empty when there is no such child.
RECT ChildClientRect(HWND dialog, int id) {
    RECT rect{};
    if (HWND child = GetDlgItem(dialog, id); child && GetWindowRect(child, &rect))
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

HRESULT ShowAboutBox(HINSTANCE resources) {
    CAboutDialog dialog(resources);
    dialog.DoModal(GetActiveWindow());
    // Neither the end code nor a failure to show the dialog is the caller's concern.
    return S_OK;
}

INT_PTR CAboutDialog::DoModal(HWND owner) {
    INT_PTR code =
        DialogBoxParamA(resources_, MAKEINTRESOURCEA(IDD_ABOUT), owner, DialogProc, reinterpret_cast<LPARAM>(this));
    hWnd_ = nullptr;
    return code;
}

INT_PTR CALLBACK CAboutDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        reinterpret_cast<CAboutDialog*>(lParam)->hWnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
    }
    // Messages that precede WM_INITDIALOG (WM_SETFONT) find no object yet and get default processing.
    auto* self = reinterpret_cast<CAboutDialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return FALSE;
    LRESULT result = 0;
    if (!self->ProcessWindowMessage(hwnd, message, wParam, lParam, result)) return FALSE;
    if (ReturnsResultDirectly(message)) return result;
    if (result != 0) SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}

BOOL CAboutDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_INITDIALOG: result = OnInitDialog(); return TRUE;
        case WM_PAINT: result = OnPaint(); return TRUE;
        case WM_DESTROY: OnDestroy(); return FALSE;
        case WM_NCHITTEST:
            // Only tracks the cursor; default hit-testing still decides the result.
            OnNcHitTest(lParam);
            return FALSE;
        case WM_SETCURSOR:
            // Handled while over the link, so that default processing does not replace the hand.
            return handShown_;
        case WM_CTLCOLORSTATIC: result = OnCtlColorStatic(wParam, lParam); return TRUE;
        case WM_LBUTTONDOWN: return OnLButtonDown(lParam);
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(hwnd, 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

LRESULT CAboutDialog::OnInitDialog() {
    char face[TextLimit] = {};
    GetDlgItemTextA(hWnd_, IDC_ABOUT_TITLE, face, TextLimit);
    lstrcpynA(faceName_, face, LF_FACESIZE);

    SetDlgItemTextA(hWnd_, IDC_ABOUT_PRODUCT, Product);
    SetDlgItemTextA(hWnd_, IDC_ABOUT_BUILD, Build);

    // Room for the longest text that can be read plus the product name.
    char updates[TextLimit + sizeof Product] = {};
    GetDlgItemTextA(hWnd_, IDC_ABOUT_UPDATES, updates, TextLimit);
    std::strcat(updates, Product);
    SetDlgItemTextA(hWnd_, IDC_ABOUT_UPDATES, updates);

    handCursor_ = LoadCursorA(resources_, MAKEINTRESOURCEA(IDC_HAND_CURSOR));

    RECT window{};
    GetWindowRect(hWnd_, &window);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2;
    SetWindowPos(hWnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return 1;
}

void CAboutDialog::SelectTitleFont(HDC dc, int select, int height, int width) {
    if (select == 0) {
        if (previousFont_) SelectObject(dc, previousFont_);
        previousFont_ = nullptr;
        return;
    }
    if (titleFont_) {
        previousFont_ = static_cast<HFONT>(SelectObject(dc, titleFont_));
        return;
    }
    if (height != 0) {
        LOGFONTA font{};
        lstrcpynA(font.lfFaceName, faceName_[0] ? faceName_ : DefaultFace, LF_FACESIZE);
        font.lfHeight = height;
        font.lfWeight = FW_EXTRABOLD;
        font.lfQuality = PROOF_QUALITY;
        font.lfPitchAndFamily = VARIABLE_PITCH;
        // Shrink until the title fits the width. Height 1 is the floor: a title too wide even then keeps it,
        // so no face or width can make this loop run on.
        for (;;) {
            titleFont_ = CreateFontIndirectA(&font);
            if (!titleFont_ || width <= 0) break;
            previousFont_ = static_cast<HFONT>(SelectObject(dc, titleFont_));
            RECT measured{0, 0, width, height};
            DrawTextA(dc, Title.data(), TitleLength, &measured, DT_CALCRECT | DT_SINGLELINE);
            if (measured.right <= width || font.lfHeight <= 1) return;
            SelectObject(dc, previousFont_);
            DeleteObject(titleFont_);
            previousFont_ = nullptr;
            titleFont_ = nullptr;
            --font.lfHeight;
        }
    }
    if (!titleFont_) titleFont_ = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    previousFont_ = static_cast<HFONT>(SelectObject(dc, titleFont_));
}

LRESULT CAboutDialog::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hWnd_, &paint);
    PaintTitle(dc);
    if (GetDlgItem(hWnd_, IDC_ABOUT_RULE)) {
        RECT rule = ChildClientRect(hWnd_, IDC_ABOUT_RULE);
        FillRect(dc, &rule, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(hWnd_, &paint);
    return 0;
}

// "Fennic " in the text colour, then " Pro 6.0 " (the product version) in the face colour on black, the whole
// centred in the title area.
void CAboutDialog::PaintTitle(HDC dc) {
    const RECT area = ChildClientRect(hWnd_, IDC_ABOUT_TITLE);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    SelectTitleFont(dc, 1, area.bottom - area.top, area.right - area.left);

    RECT whole = area;
    DrawTextA(dc, Title.data(), TitleLength, &whole, DT_CALCRECT | DT_SINGLELINE | DT_CENTER);
    RECT head = area;
    head.left += (area.right - (area.left + (whole.right - whole.left))) / 2;
    head.right = area.right;
    head.bottom = area.top + (whole.bottom - whole.top);
    DrawTextA(dc, Title.data(), HeadLength, &head, DT_SINGLELINE | DT_VCENTER);

    RECT headSize = head;
    DrawTextA(dc, Title.data(), HeadLength, &headSize, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    RECT tail = head;
    tail.left = headSize.right;

    const COLORREF oldText = GetTextColor(dc);
    const COLORREF oldBack = GetBkColor(dc);
    auto faceBrush =
        reinterpret_cast<HBRUSH>(DefWindowProcA(hWnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                reinterpret_cast<LPARAM>(GetDlgItem(hWnd_, IDC_ABOUT_PRODUCT))));
    LOGBRUSH face{};
    GetObjectA(faceBrush, sizeof face, &face);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, face.lbColor);
    DrawTextA(dc, Title.data() + HeadLength, TitleLength - HeadLength, &tail, DT_SINGLELINE | DT_VCENTER);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);

    SelectTitleFont(dc, 0, 0, 0);
    SetBkMode(dc, oldMode);
}

void CAboutDialog::OnDestroy() {
    if (titleFont_) DeleteObject(titleFont_);
    titleFont_ = nullptr;
    if (handShown_) SetCursor(savedCursor_);
    handShown_ = false;
    savedCursor_ = nullptr;
    if (handCursor_) DestroyCursor(handCursor_);
    handCursor_ = nullptr;
}

bool CAboutDialog::IsOnLink(POINT screenPoint) const {
    RECT link{};
    HWND control = GetDlgItem(hWnd_, IDC_ABOUT_LINK);
    if (!control || !GetWindowRect(control, &link)) return false;
    // All four edges count as inside, unlike PtInRect.
    return screenPoint.x >= link.left && screenPoint.x <= link.right && screenPoint.y >= link.top &&
           screenPoint.y <= link.bottom;
}

void CAboutDialog::OnNcHitTest(LPARAM lParam) {
    if (IsOnLink(PointFromLParam(lParam))) {
        if (!handShown_) {
            savedCursor_ = SetCursor(handCursor_);
            handShown_ = true;
        }
    } else if (handShown_) {
        SetCursor(savedCursor_);
        savedCursor_ = nullptr;
        handShown_ = false;
    }
}

LRESULT CAboutDialog::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
    const LRESULT brush = DefWindowProcA(hWnd_, WM_CTLCOLORSTATIC, wParam, lParam);
    if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hWnd_, IDC_ABOUT_LINK))
        SetTextColor(reinterpret_cast<HDC>(wParam), LinkColour);
    return brush;
}

BOOL CAboutDialog::OnLButtonDown(LPARAM lParam) {
    POINT point = PointFromLParam(lParam);
    ClientToScreen(hWnd_, &point);
    if (!IsOnLink(point)) return FALSE;
    char url[TextLimit] = {};
    GetWindowTextA(GetDlgItem(hWnd_, IDC_ABOUT_LINK), url, TextLimit);
    EndDialog(hWnd_, 1);
    ShellExecuteA(hWnd_, OpenVerb, url, nullptr, nullptr, SW_SHOWNORMAL);
    return TRUE;
}
