/*
 * Finds the program's folder by cutting its path at the last slash of either kind; a failed lookup
 * or a path without one gives an empty string.
 */
#include "PictureFiles.h"

#include "ModulePath.h"

namespace vestrel
{

std::wstring ProgramFolder()
{
    std::wstring path;
    if (FAILED(common::ModulePath(nullptr, path)))
        return std::wstring();
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring EmoticonPath(const std::wstring& folder, int fileNumber)
{
    return folder + L"\\emoticons\\" + std::to_wstring(fileNumber) + L".gif";
}

} // namespace vestrel
