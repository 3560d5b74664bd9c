// What a caller of SendText learns about a failure: its source and description, handed to late-bound callers
// as the exception of Invoke and to every caller as the thread's error object.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace kestrow
{

// The source every failure names: the class's ProgID.
constexpr const wchar_t* kFailureSource = L"Talbrook.Class1";

// The description of a result SendText failed with; empty when neither the sender nor the system has one.
std::wstring DescribeFailure(HRESULT hr);

// Fills in the exception a late-bound caller sees for a failed call.
void FillException(HRESULT hr, EXCEPINFO& info);

// Makes the failure the calling thread's error object (SetErrorInfo), for callers that ask through
// ISupportErrorInfo and GetErrorInfo, as script hosts and the automation run times do.
void SetFailureInfo(HRESULT hr);

} // namespace kestrow
