// What a benchmark that runs the program's real window gives it: the tests' recording sender in place of the
// sender, boxes written to the error stream instead of shown, and the folder that holds the emoticons folder
// from the command line (default: the benchmark's own folder).
#pragma once

#include "Form1Services.h"
#include "RecordingSender.h"

#include <cstdio>
#include <string>

namespace bench
{

inline vestrel::Form1Services WindowServices(vestrel::testing::RecordingSender& sender,
                                             const wchar_t* benchName, int argc, wchar_t** argv)
{
    vestrel::Form1Services services;
    services.instance = ::GetModuleHandleW(nullptr);
    services.createSender = [&sender](_Class1** created) {
        *created = &sender;
        sender.AddRef();
        return S_OK;
    };
    services.messageBox = [benchName](HWND, const std::wstring& text, const std::wstring&, UINT) {
        std::fwprintf(stderr, L"%ls: %ls\n", benchName, text.c_str());
        return IDOK;
    };
    services.closed = [] {};
    if (argc > 1)
        services.emoticonsParent = argv[1];
    return services;
}

} // namespace bench
