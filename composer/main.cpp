// Vestrel: composes a decorated display name and has the sender type it into the conversation window.
#include "Form1.h"
#include "StartupFailure.h"

#include <memory>
#include <new>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    if (FAILED(com.result()))
        return 1;
    // Making and loading the window is the start-up, an exception boundary: what is thrown there ends the
    // program with the start-up failure box and exit code 1, as a failure there does (which has told the user
    // itself).
    std::unique_ptr<vestrel::Form1> form;
    HRESULT thrown = S_OK;
    try
    {
        form = std::make_unique<vestrel::Form1>(vestrel::Form1Services::Shipped(instance));
        if (!form->Create())
            return 1;
    }
    catch (const std::bad_alloc&)
    {
        thrown = E_OUTOFMEMORY;
    }
    catch (...)
    {
        thrown = E_UNEXPECTED;
    }
    if (FAILED(thrown))
    {
        form.reset();
        ::MessageBoxW(nullptr, vestrel::StartupFailureText(thrown).c_str(), vestrel::kErrorTitle,
                      MB_OK | MB_ICONSTOP);
        return 1;
    }
    form->Show();
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        // The dialog manager gives the Tab walk across the frames.
        if (form->hwnd() && ::IsDialogMessageW(form->hwnd(), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
