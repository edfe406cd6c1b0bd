// AboutBox reached late-bound, the way automation clients reach the hidden member: by name from VBScript
// and JScript run by cscript, and by its DISPID through IDispatch. Each call blocks in the modal dialog;
// this program finds the dialog, checks that it is on screen and closes it as a user would.
#include "about/about_resources.h"
#include "com/owners.h"
#include "tests/support/beside_program.h"
#include "tests/support/polling.h"

#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr DWORD TimeoutMs = 15000;
constexpr DISPID AboutBoxId = 34;
constexpr wchar_t ProgId[] = L"Mirabo.Kalvor6";
constexpr char Product[] = "Fennic Pro 6.2";

// A window's text read through a message, which works across processes and gives up on a hung window.
std::string TextOf(HWND window) {
    char text[128] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                        &copied);
    return text;
}

struct DialogSearch {
    DWORD process;
    HWND dialog;
};

BOOL CALLBACK MatchAboutDialog(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (process != search.process || std::strcmp(className, "#32770") != 0 ||
        TextOf(GetDlgItem(window, IDC_ABOUT_PRODUCT)) != Product)
        return TRUE;
    search.dialog = window;
    return FALSE;
}

// The About dialog among the top-level windows of a process. Its caption is empty, so it is known by its
// class and by the product line that its initialisation writes over the template's text.
HWND FindAboutDialog(DWORD process) {
    DialogSearch search{process, nullptr};
    EnumWindows(MatchAboutDialog, reinterpret_cast<LPARAM>(&search));
    return search.dialog;
}

struct Closer {
    const char* name;
    void (*close)(HWND dialog);
};

const Closer Esc{"Esc", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_ESCAPE, 0); }};
const Closer Ok{"OK", [](HWND dialog) {
                    SendMessageTimeoutA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, TimeoutMs, nullptr);
                }};

// Waits for the About dialog of `process`, checks that it is really shown while the call that showed it is
// still blocked in it, closes it and waits until it is gone.
template <class Pending>
void CloseShownDialog(DWORD process, const Closer& closer, Pending stillCalling) {
    SCOPED_TRACE(closer.name);
    HWND dialog = nullptr;
    ASSERT_TRUE(Eventually(TimeoutMs, [&] {
        return (dialog = FindAboutDialog(process)) != nullptr && IsWindowVisible(dialog);
    })) << "no About dialog shown";
    EXPECT_FALSE(IsIconic(dialog));
    RECT window{};
    GetWindowRect(dialog, &window);
    EXPECT_LT(window.left, window.right);
    EXPECT_LT(window.top, window.bottom);
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LE(window.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(window.bottom, GetSystemMetrics(SM_CYSCREEN));
    // Nothing covers it: the window under its centre is the dialog or one of its controls.
    const POINT centre{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    EXPECT_EQ(GetAncestor(WindowFromPoint(centre), GA_ROOT), dialog);
    EXPECT_TRUE(stillCalling()) << "AboutBox returned while its dialog is shown";

    closer.close(dialog);
    ASSERT_TRUE(Eventually(TimeoutMs, [dialog] { return !IsWindow(dialog); })) << "the dialog stayed open";
}

// cscript running one script with its output in a pipe; ended by force if a test leaves it running.
class ScriptRun {
public:
    explicit ScriptRun(const std::string& script) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        KernelHandle write;
        if (!CreatePipe(output_.Put(), write.Put(), &inheritable, 0)) return;
        SetHandleInformation(output_.Get(), HANDLE_FLAG_INHERIT, 0);
        char system[MAX_PATH] = {};
        GetSystemDirectoryA(system, MAX_PATH);
        std::string command = "\"" + std::string(system) + "\\cscript.exe\" //nologo \"" + script + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write.Get();
        startup.hStdError = write.Get();
        PROCESS_INFORMATION process{};
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
            const KernelHandle thread(process.hThread);
            process_.Reset(process.hProcess);
            id_ = process.dwProcessId;
        }
    }

    ~ScriptRun() {
        if (process_ && Running()) TerminateProcess(process_.Get(), 1);
    }

    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    bool started() const { return static_cast<bool>(process_); }
    DWORD id() const { return id_; }
    bool Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

    // Waits for the script to end; says whether it did in time.
    bool WaitEnded() const { return WaitForSingleObject(process_.Get(), TimeoutMs) == WAIT_OBJECT_0; }

    DWORD ExitCode() const {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.Get(), &code);
        return code;
    }

    // All the script wrote; read once it has ended. The pipe's end is not waited for: a process that the
    // script started (Wine's desktop, the first time a window is shown) inherits the writing end and
    // keeps it open, so only what the pipe already holds is read.
    std::string Output() const {
        std::string output;
        char buffer[256];
        DWORD available = 0;
        DWORD read = 0;
        while (PeekNamedPipe(output_.Get(), nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
               ReadFile(output_.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
            output.append(buffer, read);
        return output;
    }

private:
    KernelHandle output_;
    KernelHandle process_;
    DWORD id_ = 0;
};

TEST(LateBoundAboutBox, ScriptsCallItByNameAndGoOnOnceItIsClosed) {
    static const char* const scripts[] = {"about_box.vbs", "about_box.js"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ScriptRun run(BesideThisProgram(script));
        ASSERT_TRUE(run.started());
        for (const Closer* closer : {&Esc, &Ok})
            ASSERT_NO_FATAL_FAILURE(CloseShownDialog(run.id(), *closer, [&run] { return run.Running(); }));
        ASSERT_TRUE(run.WaitEnded());
        EXPECT_EQ(run.Output(), "AboutBox returned\r\nSCRIPT PASSED\r\n");
        EXPECT_EQ(run.ExitCode(), 0u);
    }
}

// IDispatch::Invoke of DISPID 34 on an object of its own apartment, on a thread of its own, as a client
// that binds by DISPID calls it. A test that leaves the dialog open ends its modal loop with WM_QUIT.
class DispatchCall {
public:
    DispatchCall() : bound_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), thread_([this] { Run(); }) {
        WaitForSingleObject(bound_.Get(), TimeoutMs);
    }

    ~DispatchCall() {
        while (!finished_) {
            PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
            Sleep(50);
        }
        thread_.join();
    }

    DispatchCall(const DispatchCall&) = delete;
    DispatchCall& operator=(const DispatchCall&) = delete;

    // Valid once constructed: creating the object by its ProgID, and the DISPID its name maps to.
    HRESULT created() const { return created_; }
    DISPID idByName() const { return idByName_; }

    bool Finished() const { return finished_; }
    bool WaitFinished() const {
        return Eventually(TimeoutMs, [this] { return finished_.load(); });
    }
    HRESULT result() const { return result_; }
    VARTYPE resultType() const { return resultType_; }

private:
    void Run() {
        threadId_ = GetCurrentThreadId();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        {
            ComRef<IDispatch> object;
            CLSID clsid{};
            created_ = CLSIDFromProgID(ProgId, &clsid);
            if (SUCCEEDED(created_))
                created_ = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid());
            if (SUCCEEDED(created_)) {
                LPOLESTR names[] = {const_cast<LPOLESTR>(L"AboutBox")};
                object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &idByName_);
            }
            SetEvent(bound_.Get());
            if (SUCCEEDED(created_)) {
                DISPPARAMS none{};
                Variant result;
                result_ = object->Invoke(AboutBoxId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none,
                                         result.Put(), nullptr, nullptr);
                resultType_ = V_VT(result.Get());
            }
        }
        CoUninitialize();
        finished_ = true;
    }

    KernelHandle bound_;
    std::atomic<DWORD> threadId_{0};
    HRESULT created_ = E_UNEXPECTED;
    DISPID idByName_ = DISPID_UNKNOWN;
    HRESULT result_ = E_UNEXPECTED;
    VARTYPE resultType_ = VT_ILLEGAL;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

TEST(LateBoundAboutBox, InvokeOfDispid34ShowsItAndReturnsOnceItIsClosed) {
    DispatchCall call;
    ASSERT_EQ(call.created(), S_OK);
    EXPECT_EQ(call.idByName(), AboutBoxId);
    ASSERT_NO_FATAL_FAILURE(CloseShownDialog(GetCurrentProcessId(), Ok, [&call] { return !call.Finished(); }));
    ASSERT_TRUE(call.WaitFinished());
    EXPECT_EQ(call.result(), S_OK);
    EXPECT_EQ(call.resultType(), VT_EMPTY);
}

}  // namespace
