// What the user is told when the conversation sender cannot be created and the program cannot start.
#pragma once

#include <windows.h>

#include <string>

namespace vestrel
{

// The sender's file, which the program's manifest declares beside the program.
constexpr const wchar_t* kSenderFile = L"Kestrow.dll";

// What the program's folder tells of a sender that could not be created.
enum class SenderFile
{
    Present,     // the file is there and loads as a COM server: the error itself is the cause
    Damaged,     // the file is there but cannot be loaded as the sender
    Missing,     // the file is not in the folder
    PathTooLong, // the file's path passes the system's path limit, so the system cannot load it
};

// Looks at the sender's file in the program's folder, loading it as COM loads an in-process server.
SenderFile ExamineSenderFile(const std::wstring& folder);

// The longest a program folder may be for every file of the program beside it (the sender, the pictures) to
// lie within the system's path limit.
size_t LongestProgramFolder();

// The description of an error: the system's where it has one, else the program's own for the errors that
// creating an in-process COM object commonly meets; empty when neither knows it.
std::wstring DescribeCreationError(HRESULT hr);

// The message for a start-up that failed otherwise (the window or one of its controls could not be made, or
// making it threw): that Vestrel could not start, with the error's number and description (E_FAIL's for a
// failure that left no error).
std::wstring StartupFailureText(HRESULT hr);

// The whole message: that the sender could not be created; its cause (the file missing from the folder,
// the folder's path too long, the file unloadable with the error's number, or else the error's number and
// description); and how to put it right.
std::wstring SenderCreationFailureText(HRESULT hr, const std::wstring& folder, SenderFile file);

} // namespace vestrel
