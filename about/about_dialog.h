// The modal About dialog that AboutBox shows.
#pragma once

#include <windows.h>

// Shows the modal About dialog from the dialog and cursor resources of `resources`; returns S_OK when it closes.
HRESULT ShowAboutBox(HINSTANCE resources);

// One About dialog while it is shown. The window finds it through its user data, set from the init parameter.
class CAboutDialog {
public:
    explicit CAboutDialog(HINSTANCE resources) : resources_(resources) {}
    CAboutDialog(const CAboutDialog&) = delete;
    CAboutDialog& operator=(const CAboutDialog&) = delete;

    // Runs the dialog modally on the calling thread; returns its end code (0 OK or cancel, 1 link).
    INT_PTR DoModal(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Handles one message: sets `result` and returns TRUE when it handled it.
    BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Creates (first call), selects or, with select == 0, deselects the title font in `dc`.
    void SelectTitleFont(HDC dc, int select, int height, int width);

    LRESULT OnInitDialog();
    LRESULT OnPaint();
    void OnDestroy();
    void OnNcHitTest(LPARAM lParam);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    BOOL OnLButtonDown(LPARAM lParam);
    void PaintTitle(HDC dc);
    bool IsOnLink(POINT screenPoint) const;

    HWND hWnd_ = nullptr;
    HINSTANCE resources_;
    char faceName_[LF_FACESIZE] = {};
    HFONT previousFont_ = nullptr;
    HFONT titleFont_ = nullptr;
    HCURSOR handCursor_ = nullptr;
    // The cursor the hand replaced, which may itself be null; handShown_ tells whether it is held.
    HCURSOR savedCursor_ = nullptr;
    bool handShown_ = false;
};
