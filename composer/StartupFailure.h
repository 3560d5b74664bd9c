// What the user is told when the conversation sender cannot be created and the program cannot start.
#pragma once

#include <windows.h>

#include <string>

namespace vestrel
{

// The description of an error: the system's where it has one, else the program's own for the errors that
// creating an in-process COM object commonly meets; empty when neither knows it.
std::wstring DescribeCreationError(HRESULT hr);

// The whole message: that the sender could not be created, the error's number and description, and how to
// put it right.
std::wstring SenderCreationFailureText(HRESULT hr);

} // namespace vestrel
