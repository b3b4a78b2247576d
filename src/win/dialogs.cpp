#include "win/dialogs.h"

#include <shobjidl.h>

#include "win/com_ptr.h"
#include "win/wide.h"

namespace quorbel::win {

namespace {

// The file system path of the dialog's result, or empty text.
std::wstring ResultPath(IFileDialog& dialog) {
    ComPtr<IShellItem> item;
    if (FAILED(dialog.GetResult(item.Put()))) return {};
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return {};
    std::wstring chosen = path;
    CoTaskMemFree(path);
    return chosen;
}

}  // namespace

std::string ChooseFolder(HWND owner) {
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                dialog.PutVoid())))
        return {};
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return {};
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(L"Selecionar a Pasta das Notas");
    dialog->SetOkButtonLabel(L"Verificar pasta");
    if (FAILED(dialog->Show(owner))) return {};  // cancelled too
    return Utf8(ResultPath(*dialog.Get()));
}

std::wstring ChooseListFile(HWND owner) {
    ComPtr<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                dialog.PutVoid())))
        return {};
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return {};
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_OVERWRITEPROMPT);
    dialog->SetTitle(L"Salvar Lista");
    const COMDLG_FILTERSPEC types[] = {{L"Planilha CSV (*.csv)", L"*.csv"}};
    dialog->SetFileTypes(1, types);
    dialog->SetDefaultExtension(L"csv");
    dialog->SetFileName(L"quorbel.csv");
    if (FAILED(dialog->Show(owner))) return {};  // cancelled too
    return ResultPath(*dialog.Get());
}

std::string ChooseFile(HWND owner) {
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                dialog.PutVoid())))
        return {};
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return {};
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST);
    dialog->SetTitle(L"Selecionar o Arquixo XML da Nota");
    // Kept as the window always had it, though no filter goes with it.
    dialog->SetDefaultExtension(L"*-nfe.XML");
    if (FAILED(dialog->Show(owner))) return {};  // cancelled too
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.Put()))) return {};
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return {};
    std::string chosen = Utf8(path);
    CoTaskMemFree(path);
    return chosen;
}

void ShowMessage(HWND owner, const std::wstring& text, bool error) {
    MessageBoxW(owner, text.c_str(), L"Quorbel", MB_OK | (error ? MB_ICONERROR : 0u));
}

}  // namespace quorbel::win
