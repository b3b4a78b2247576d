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

// Makes the system's dialog with `added` on top of its own options and the
// title given; false when it could not be made.
template <class Dialog>
bool MakeDialog(ComPtr<Dialog>& dialog, REFCLSID kind, REFIID iid, FILEOPENDIALOGOPTIONS added,
                const wchar_t* title) {
    if (FAILED(CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, iid, dialog.PutVoid())))
        return false;
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return false;
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | added);
    dialog->SetTitle(title);
    return true;
}

}  // namespace

std::string ChooseFolder(HWND owner) {
    ComPtr<IFileOpenDialog> dialog;
    if (!MakeDialog(dialog, CLSID_FileOpenDialog, IID_IFileOpenDialog, FOS_PICKFOLDERS,
                    L"Selecionar a Pasta das Notas"))
        return {};
    dialog->SetOkButtonLabel(L"Verificar pasta");
    if (FAILED(dialog->Show(owner))) return {};  // cancelled too
    return Utf8(ResultPath(*dialog.Get()));
}

std::wstring ChooseListFile(HWND owner) {
    ComPtr<IFileSaveDialog> dialog;
    if (!MakeDialog(dialog, CLSID_FileSaveDialog, IID_IFileSaveDialog, FOS_OVERWRITEPROMPT,
                    L"Salvar Lista"))
        return {};
    const COMDLG_FILTERSPEC types[] = {{L"Planilha CSV (*.csv)", L"*.csv"}};
    dialog->SetFileTypes(1, types);
    dialog->SetDefaultExtension(L"csv");
    dialog->SetFileName(L"quorbel.csv");
    if (FAILED(dialog->Show(owner))) return {};  // cancelled too
    return ResultPath(*dialog.Get());
}

std::string ChooseFile(HWND owner) {
    ComPtr<IFileOpenDialog> dialog;
    if (!MakeDialog(dialog, CLSID_FileOpenDialog, IID_IFileOpenDialog, FOS_FILEMUSTEXIST,
                    L"Selecionar o Arquixo XML da Nota"))
        return {};
    // Kept as the window always had it, though no filter goes with it.
    dialog->SetDefaultExtension(L"*-nfe.XML");
    if (FAILED(dialog->Show(owner))) return {};  // cancelled too
    return Utf8(ResultPath(*dialog.Get()));
}

void ShowMessage(HWND owner, const std::wstring& text, bool error) {
    MessageBoxW(owner, text.c_str(), L"Quorbel", MB_OK | (error ? MB_ICONERROR : 0u));
}

}  // namespace quorbel::win
