#pragma once
#include <string>

namespace vyre {

// The sub-folder (levels separated by '\\') of the user's documents folder, created when
// missing. Throws win32_error "SHGetFolderPathAndSubDir".
std::wstring documents_folder(const std::wstring& sub_folder);

} // namespace vyre
