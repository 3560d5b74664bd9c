// Where the emoticons' picture files lie: the "emoticons" folder beside the program.
#pragma once

#include <string>

namespace vestrel
{

// The folder that holds the running program file, as the system reports it, without a trailing separator.
std::wstring ProgramFolder();

// The picture file of a number in an emoticon folder's parent: folder + "\emoticons\" + n + ".gif".
std::wstring EmoticonPath(const std::wstring& folder, int fileNumber);

} // namespace vestrel
