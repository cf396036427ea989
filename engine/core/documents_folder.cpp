/*
 * Finds a sub-folder of the user's documents folder through the Windows shell. The first query
 * asks for the path without verification, and only when nothing exists there does a second query
 * have the shell create it.
 */
#include "engine/core/documents_folder.h"

#include "engine/core/win32_error.h"
#include "platform/files.h"
#include "platform/system.h"

namespace vyre {
namespace {

std::wstring folder_path(int folder, const std::wstring& sub_folder) {
    wchar_t path[win32::MAX_PATH + 1] = {};
    const win32::HRESULT result = win32::SHGetFolderPathAndSubDirW(
        nullptr, folder, win32::INVALID_HANDLE_VALUE, 0, sub_folder.c_str(), path);
    if (win32::FAILED(result)) {
        throw win32_error("SHGetFolderPathAndSubDir");
    }
    return path;
}

} // namespace

std::wstring documents_folder(const std::wstring& sub_folder) {
    const std::wstring path =
        folder_path(win32::CSIDL_PERSONAL | win32::CSIDL_FLAG_DONT_VERIFY, sub_folder);
    // Any existing object at the path counts, since only the presence of attributes is tested.
    if (win32::GetFileAttributesW(path.c_str()) != win32::INVALID_FILE_ATTRIBUTES) {
        return path;
    }
    return folder_path(win32::CSIDL_PERSONAL | win32::CSIDL_FLAG_CREATE, sub_folder);
}

} // namespace vyre
